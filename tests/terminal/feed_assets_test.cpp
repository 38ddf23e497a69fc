/*
 * Checks the DDE market-feed assets, one class per vendor: which service, topic, items and
 * clipboard format each subscribes with, how packets become stored values, how edited symbols
 * re-subscribe, how assets survive a stream round trip, and how vendorFeedAsset builds them from
 * an alias file. The fixture registers a fake server for every vendor pair; an asset added through
 * the host subscribes at once. deliver then pushes a packet through the fake transport, runs the
 * manager's dispatch and scans the drained queue for the asset's change message. So each case adds
 * its asset first and delivers afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/case_fold.h"
#include "store/series/memory_stream.h"
#include "store/store_error.h"
#include "terminal/assets/alias_file.h"
#include "terminal/dde/feed_assets.h"
#include "tests/terminal/terminal_fixture.h"

namespace terminal {
namespace {

using Order = FakeDdeTransport::Order;

class FeedAssetTest : public TerminalTest {
 protected:
  // Registers a fake server for each vendor's service and topic in lowercase. The cases below
  // still expect mixed-case services such as "WMS" to get a conversation, so the match ignores
  // case.
  void SetUp() override {
    TerminalTest::SetUp();
    // The host exists before the pairs are registered, but no asset subscribes until a case adds
    // one, so the order is harmless.
    makeHost();
    for (const auto& [service, topic] :
         std::vector<std::pair<std::string, std::string>>{{"wms", "_cot"},
                                                          {"reuter", "idn"},
                                                          {"twsvr", "quotes"},
                                                          {"tiblink", "tib"},
                                                          {"fistdde", "cma"},
                                                          {"bc", "ativo"},
                                                          {"$international$!ta_srv", "livequote"},
                                                          {"profdde", "live"}})
      fake->servers.insert({service, topic});
  }
  // Adds an asset through the host and casts the returned base pointer back to the concrete type;
  // a null return stays null.
  template <typename Asset>
  Asset* add(std::unique_ptr<Asset> asset) {
    return static_cast<Asset*>(host->adiciona(std::move(asset)));
  }
  // Delivers the packet on the asset's conversation and says whether notification 1 came.
  bool deliver(DdeFeedAsset* a, const std::string& item, std::uint16_t format, const std::string& data) {
    // Empties the queue first so only messages caused by this packet are inspected.
    drain();
    // An unsubscribed asset is sent conversation 0, which reaches no live link, so its delivery
    // reports false.
    fake->deliver(a->subscribed() ? conversationOf(a) : 0, item, format, data);
    host->dde().dispatch(100);
    // Only AssetChanged carrying this asset's Id counts; every other message drained here is
    // dropped.
    for (std::uint32_t m : drain())
      if (m == store::makeMessage(store::imsg::AssetChanged, a->Id())) return true;
    return false;
  }
  // Returns the server handle of the first conversation whose service equals the asset's, ignoring
  // case, or 0 when none does. With two assets on one service, both get the first match.
  ConversationHandle conversationOf(const DdeFeedAsset* a) {
    for (const auto& w : host->dde().conversations())
      if (platform::equalsIgnoreCase(w->service(), a->service())) return w->server();
    return 0;
  }
};

// Covers only construction-time link parameters; the assets are never added to the host, so none
// of them subscribes. Worked examples: CMA market 7 gives "C007ABCD4", a three-digit padded market
// after "C". TIBLink level 2 appends ",N2". Kapiti prefixes "A" to its symbol. The two Reuters
// symbols carry different bracketed field lists.
TEST_F(FeedAssetTest, EachVendorSubscribesItsServiceTopicAndItems) {
  DdeManager& dde = host->dde();
  struct Case {
    std::unique_ptr<DdeFeedAsset> asset;
    const char* service;
    const char* topic;
    const char* firstItem;
    std::uint16_t format;
  };
  std::vector<Case> cases;
  cases.push_back({std::make_unique<TAtivoMeca>("ABCD4", "ABCD4M", dde), "WMS", "_COT", "ABCD4M.ALL", kFormatText});
  cases.push_back({std::make_unique<TAtivoReuters>("ABCD4", "ABCD4.SA", dde), "REUTER", "IDN",
                   "ABCD4.SA,[6,18,56,12,13,21,19,22,25,42,70,32]", kFormatText});
  cases.push_back({std::make_unique<TAtivoReuters>("BRL", "BRL=", dde), "REUTER", "IDN",
                   "BRL=,[25,5,114,203,204,60,57,22,25,42,70,43]", kFormatText});
  cases.push_back(
      {std::make_unique<TAtivoCMA>("ABCD4", 7, "ABCD4", 2, dde), "TWSVR", "Quotes", "C007ABCD4", kFormatText});
  cases.push_back(
      {std::make_unique<TAtivoTIBLink>("ABCD4", "ABCD4.B", 2, dde), "tiblink", "TIB", "ABCD4.B,N2", kFormatXlTable});
  cases.push_back({std::make_unique<TAtivoKapiti>("ABCD4", "ABCD4", "CMA", dde), "FISTDDE", "CMA",
                   "AABCD4,1,12,ULTIMO,HORA,VAR,MAXIMO,MINIMO,FECHAMENTO,ABERTURA,VENDA,COMPRA,NUM_NEG,MEDIO,Q_TOTAL,X",
                   kFormatXlTable});
  cases.push_back({std::make_unique<TAtivoBC2>("WIN$", "WIN*", dde), "BC", "ATIVO", "WIN*", kFormatText});
  cases.push_back({std::make_unique<TAtivoComStock>("IBM", 2, dde), "$INTERNATIONAL$!TA_SRV", "LIVEQUOTE",
                   "LIVEQUOTE;1006,1018,1012,1013,1021,1019,1022,1025,1077,1178,1070,1031,1031,1032,1064;1003='IBM'",
                   kFormatText});
  cases.push_back({std::make_unique<TAtivoFutureSource>("ESZ6", dde), "ProfDDE", "Live", "ESZ6,Last", kFormatText});
  for (auto& c : cases) {
    SCOPED_TRACE(c.firstItem);
    // Services and topics are compared exactly here, so the letter case each vendor uses is part
    // of what is checked.
    EXPECT_EQ(c.asset->service(), c.service);
    EXPECT_EQ(c.asset->topic(), c.topic);
    EXPECT_EQ(c.asset->items().front(), c.firstItem);
    EXPECT_EQ(c.asset->format(), c.format);
  }
  // FutureSource subscribes one item per field, 15 in all, from "ESZ6,Last" to "ESZ6,Name".
  EXPECT_EQ(cases.back().asset->items().size(), 15u);
  EXPECT_EQ(cases.back().asset->items().back(), "ESZ6,Name");
}

// A first packet with the symbol and 16 values switches the asset to layout 6 with 14 values, and
// it stays there. Worked: value 1 is 10, value 14 is 140, the day volume is the 11th value (110)
// and the trade count is 0. A later 19-field packet keeps layout 6 and overwrites value 14 with
// 14.
TEST_F(FeedAssetTest, MecaShortFirstPacketSwitchesToLayoutSixForGood) {
  auto* m = add(std::make_unique<TAtivoMeca>("ABCD4", "ABCD4", host->dde()));
  ASSERT_TRUE(m->subscribed());
  std::string seventeen = "ABCD4";
  // Builds the symbol followed by the values 10, 20, …, 160.
  for (int i = 1; i <= 16; ++i) seventeen += "\t" + std::to_string(i * 10);
  EXPECT_TRUE(deliver(m, "ABCD4.ALL", kFormatText, seventeen));
  EXPECT_EQ(m->Layout(), 6);
  EXPECT_EQ(m->NumValores(), 14);
  EXPECT_EQ(m->storedValue(1), 10);
  EXPECT_EQ(m->storedValue(14), 140);
  EXPECT_EQ(m->VolumeDoDia(), 110);
  EXPECT_EQ(m->NegociosDoDia(), 0);
  std::string nineteen = "ABCD4";
  // Builds the symbol followed by the values 1 through 18, two more fields than the first packet.
  for (int i = 1; i <= 18; ++i) nineteen += "\t" + std::to_string(i);
  deliver(m, "ABCD4.ALL", kFormatText, nineteen);
  EXPECT_EQ(m->Layout(), 6);
  EXPECT_EQ(m->storedValue(14), 14);
  EXPECT_EQ(m->CampoPadrao(), 3);

  // A full packet gives layout 5. After the symbol come 1, 2, 3, 4 and 103559, then 12 empty
  // fields, then 9 as value 18. The time 103559 is stored as 1035, dropping its last two digits.
  auto* full = add(std::make_unique<TAtivoMeca>("WXYZ3", "WXYZ3", host->dde()));
  EXPECT_TRUE(deliver(full, "WXYZ3.ALL", kFormatText, "WXYZ3\t1\t2\t3\t4\t103559" + std::string(13, '\t') + "9"));
  EXPECT_EQ(full->Layout(), 5);
  EXPECT_EQ(full->storedValue(5), 1035);
  EXPECT_EQ(full->storedValue(18), 9);
  // Resending values the asset already holds posts no AssetChanged.
  EXPECT_FALSE(deliver(full, "WXYZ3.ALL", kFormatText, "WXYZ3\t1\t2"));  // nothing changed
}

// Fields arrive tab-separated in the order of the item's field list. "10:35" is stored as 1035,
// while TextoDoCampo keeps the text as received. "+1.2" reads as 1.2.
TEST_F(FeedAssetTest, ReutersTimeLosesItsColon) {
  auto* r = add(std::make_unique<TAtivoReuters>("ABCD4", "ABCD4.SA", host->dde()));
  const std::string item = r->items().front();
  EXPECT_TRUE(deliver(r, item, kFormatText, "12.5\t10:35\t+1.2\t\tx\t11"));
  EXPECT_EQ(r->storedValue(1), 12.5);
  EXPECT_EQ(r->storedValue(2), 1035);
  EXPECT_EQ(r->storedValue(3), 1.2);
  EXPECT_EQ(r->storedValue(6), 11);
  EXPECT_EQ(r->TextoDoCampo(2), "10:35");
}

// Each case gives the asset's decimals and lists the field values expected after delivering a raw
// tagged packet. Worked: with 2 decimals, 1250 is stored as 12.5; with 11 decimals, beyond ten,
// the same 1250 is stored unscaled.
TEST_F(FeedAssetTest, CmaTaggedPackets) {
  struct Case {
    const char* what;
    std::int32_t decimals;
    std::string data;
    std::vector<std::pair<int, double>> values;
  } cases[] = {
      {"prices in hundredths",
       2,
       "C\xC0"
       "1250\xD4"
       "10.35\xB1-1.5\xCA"
       "1300\xD2"
       "77\xB0"
       "5000",
       {{1, 12.5}, {2, 1035}, {3, -1.5}, {6, 13}, {10, 77}, {12, 5000}}},
      {"ends at the zero",
       2,
       std::string("C\xC0"
                   "1250\0\xC6"
                   "99",
                   9),
       {{1, 12.5}, {4, 0}}},
      {"unknown tags skipped",
       0,
       "C\xFF"
       "12\xBC"
       "7",
       {{11, 7}}},
      {"decimals beyond ten",
       11,
       "C\xC0"
       "1250",
       {{1, 1250}}},
      {"negative decimals",
       -1,
       "C\xC4"
       "3",
       {{8, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds a distinct asset name per case: "C", then decimals + 100, then the case's first
    // letter (2 decimals and "prices…" give "C102p"). The item is always "C001X", from market 1
    // and symbol "X".
    auto* a = add(std::make_unique<TAtivoCMA>("C" + std::to_string(c.decimals + 100) + c.what[0], 1, "X", c.decimals,
                                              host->dde()));
    ASSERT_NE(a, nullptr);
    deliver(a, "C001X", kFormatText, c.data);
    // Fields a case does not list are not checked. In "ends at the zero", the string is built with
    // an explicit length of 9 so the embedded zero byte is kept, and nothing after it is read,
    // leaving field 4 at 0.
    for (const auto& [i, v] : c.values) EXPECT_DOUBLE_EQ(a->storedValue(i), v) << i;
  }
}

TEST_F(FeedAssetTest, TableFeedsSkipCellsAndTextFeedsReadByField) {
  auto* t = add(std::make_unique<TAtivoTIBLink>("ABCD4", "ABCD4", 1, host->dde()));
  // Seeds field 2 so the table packet can be seen overwriting it with 7, while the skipped cell
  // leaves field 1 at 0.
  t->setStoredValue(2, 99);
  // Two cells: a skipped one and the integer 7.
  const std::string table("\x10\0\x04\0\x01\0\x02\0\x07\0\x02\0\x01\0\x06\0\x02\0\x07\0", 20);
  // The table string is built with an explicit length of 20 so its zero bytes survive.
  EXPECT_TRUE(deliver(t, "ABCD4,N1", kFormatXlTable, table));
  EXPECT_EQ(t->storedValue(1), 0);
  EXPECT_EQ(t->storedValue(2), 7);

  auto* f = add(std::make_unique<TAtivoFutureSource>("ESZ6", host->dde()));
  // FutureSource gets one field per item: "High" fills field 3 and "Volume" field 9. The item's
  // case is ignored, as "esz6,volume" shows, and text after a tab is dropped.
  EXPECT_TRUE(deliver(f, "ESZ6,High", kFormatText, "4512.25"));
  EXPECT_TRUE(deliver(f, "esz6,volume", kFormatText, "1200\tjunk"));
  EXPECT_EQ(f->storedValue(3), 4512.25);
  EXPECT_EQ(f->storedValue(9), 1200);
  EXPECT_EQ(f->VolumeDoDia(), f->storedValue(10));  // layout 2

  auto* b = add(std::make_unique<TAtivoBC2>("WIN$", "WIN*", host->dde()));
  // BC2 takes 15 values in one text packet: day volume is the 15th and the trade count the 10th.
  EXPECT_TRUE(deliver(b, "WIN*", kFormatText, "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15"));
  EXPECT_EQ(b->VolumeDoDia(), 15);
  EXPECT_EQ(b->NegociosDoDia(), 10);
}

// Changing a symbol or level drops the old link and sends a fresh advise and request for the new
// item on the asset's conversation.
TEST_F(FeedAssetTest, EditedParametersMakeNewLinks) {
  auto* r = add(std::make_unique<TAtivoReuters>("ABCD4", "OLD", host->dde()));
  auto* t = add(std::make_unique<TAtivoTIBLink>("WXYZ3", "W", 1, host->dde()));
  host->pump();
  // Clears the orders from the initial subscriptions so only the re-subscription orders are
  // compared.
  fake->orders.clear();
  r->setSimbolo("NEW=");
  // Level 6 is refused and leaves the link as it was; level 4 is accepted and produces item
  // "W,N4".
  EXPECT_FALSE(t->setSimbolo("W", 6));
  EXPECT_TRUE(t->setSimbolo("W", 4));
  host->pump();
  const std::string item = "NEW=,[25,5,114,203,204,60,57,22,25,42,70,43]";
  EXPECT_EQ(fake->orders, (std::vector<Order>{{"advise", 1, kFormatText, item},
                                              {"request", 1, kFormatText, item},
                                              {"advise", 2, kFormatXlTable, "W,N4"},
                                              {"request", 2, kFormatXlTable, "W,N4"}}));
  // A packet on the old item now changes nothing, so field 1 keeps its 0.
  EXPECT_FALSE(deliver(r, "OLD,[6,18,56,12,13,21,19,22,25,42,70,32]", kFormatText, "5"));  // the old link is gone
  EXPECT_EQ(r->storedValue(1), 0);
  EXPECT_TRUE(deliver(r, item, kFormatText, "7"));
  EXPECT_EQ(r->storedValue(1), 7);
}

// writeAsset and readAsset must rebuild each class with the same subtype, items and service, and
// consume exactly the bytes written. The Reuters case uses a 20-character symbol.
TEST_F(FeedAssetTest, StreamsRoundTripAndRefuseBadFields) {
  DdeManager& dde = host->dde();
  std::vector<std::unique_ptr<TAtivo>> all;
  all.push_back(std::make_unique<TAtivoMeca>("ABCD4", "ABCD4M", dde));
  all.push_back(std::make_unique<TAtivoReuters>("ABCD4", "ABCDEFGHIJKLMNOPQRST", dde));
  all.push_back(std::make_unique<TAtivoCMA>("ABCD4", 7, "ABCD4", 2, dde));
  all.push_back(std::make_unique<TAtivoTIBLink>("ABCD4", "ABCD4.B", 5, dde));
  all.push_back(std::make_unique<TAtivoKapiti>("ABCD4", "ABCD4", "REU", dde));
  all.push_back(std::make_unique<TAtivoBC2>("WIN$", "WIN*", dde));
  all.push_back(std::make_unique<TAtivoComStock>("IBM", 3, dde));
  all.push_back(std::make_unique<TAtivoFutureSource>("ESZ6", dde));
  for (const auto& a : all) {
    SCOPED_TRACE(std::string(a->className()));
    store::MemoryStream s;
    // Goes through the host's class-tagged writer so readAsset can choose the class from the
    // stream itself.
    host->writeAsset(s, *a);
    s.seek(0);
    const auto copy = host->readAsset(s);
    EXPECT_EQ(s.position(), s.bytes().size());
    EXPECT_EQ(copy->className(), a->className());
    EXPECT_EQ(copy->subtypeByte(), a->subtypeByte());
    const auto* feed = dynamic_cast<const DdeFeedAsset*>(copy.get());
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->items(), dynamic_cast<const DdeFeedAsset*>(a.get())->items());
    EXPECT_EQ(feed->service(), dynamic_cast<const DdeFeedAsset*>(a.get())->service());
  }
  store::MemoryStream s;
  TAtivoTIBLink("ABCD4", "X", 1, dde).Store(s);
  std::string level6 = s.bytes();
  // Overwrites the byte eight from the end with 6, the level setSimbolo also refuses, and expects
  // the reading constructor to throw EStoreError.
  level6[level6.size() - 8] = 6;
  store::MemoryStream bad(level6);
  EXPECT_THROW(TAtivoTIBLink(bad, dde), store::EStoreError);
}

// Patches the stored 16-byte code field, a length byte followed by its characters, with a vendor
// code other than the asset's name. Reading it back keeps the name but builds the item from the
// patched code, and storing the copy reproduces the patched bytes exactly.
TEST_F(FeedAssetTest, StreamsKeepTheVendorCodeTheyHold) {
  DdeManager& dde = host->dde();
  struct Case {
    std::unique_ptr<DdeFeedAsset> asset;
    std::size_t codeFromEnd;  // where the 16-byte code field starts, counted from the end
    std::string vendor;
    std::string item;
  };
  std::vector<Case> cases;
  cases.push_back({std::make_unique<TAtivoComStock>("IBM", 3, dde), 19, "IBM.N", "1003='IBM.N'"});
  cases.push_back({std::make_unique<TAtivoFutureSource>("ESZ6", dde), 18, "ES Z6", "ES Z6,Last"});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.asset->className()));
    store::MemoryStream s;
    c.asset->Store(s);
    std::string bytes = s.bytes();
    const std::size_t at = bytes.size() - c.codeFromEnd;
    bytes[at] = static_cast<char>(c.vendor.size());
    // Writes the new code's characters right after its length byte. For "IBM.N", 5 bytes go at at
    // + 1; the rest of the 16-byte field is untouched.
    bytes.replace(at + 1, c.vendor.size(), c.vendor);
    store::MemoryStream in(bytes);
    const auto copy = c.asset->className() == "TAtivoComStock"
                          ? std::unique_ptr<DdeFeedAsset>(std::make_unique<TAtivoComStock>(in, dde))
                          : std::unique_ptr<DdeFeedAsset>(std::make_unique<TAtivoFutureSource>(in, dde));
    EXPECT_EQ(copy->Nome(), c.asset->Nome());
    EXPECT_NE(copy->items().front().find(c.item), std::string::npos) << copy->items().front();
    store::MemoryStream out;
    copy->Store(out);
    EXPECT_EQ(out.bytes(), bytes);
  }
}

// Fills every vendor column of one alias record. Text widths are 16, 31 and 21 characters; TibLink
// B is given level 3 and TibLink R level 9.
AliasRecord fullRecord(const char* code) {
  AliasRecord r;
  r.setText(AliasRecord::kCodigo, 16, code);
  r.setText(AliasRecord::kMeca, 16, "M");
  r.setText(AliasRecord::kReuters, 16, "R");
  r.setText(AliasRecord::kCma, 16, "C");
  r.setInteger(AliasRecord::kCmaMercado, 12);
  r.setInteger(AliasRecord::kCmaDecimais, 2);
  r.setText(AliasRecord::kTibLinkB, 31, "TB");
  r.setByte(AliasRecord::kNivelTibLinkB, 3);
  r.setText(AliasRecord::kTibLinkC, 31, "TC");
  r.setText(AliasRecord::kTibLinkR, 31, "TR");
  r.setByte(AliasRecord::kNivelTibLinkR, 9);
  r.setText(AliasRecord::kKapitiBrd, 21, "KB");
  r.setText(AliasRecord::kKapitiReu, 21, "KR");
  return r;
}

// vendorFeedAsset picks the vendor by kind and the record column by variant, and returns null when
// that column is empty, its level is refused, or the code is not in the alias file. Worked: kind 4
// combines CMA symbol "C" with market 12 into "C012C"; kind 5 'B' gives "TB,N3" and 'C' gives
// "TC,N5" with no level column set. Kind 8 needs no record: "WIN$N6" becomes "WIN*N6".
TEST_F(FeedAssetTest, FeedKindsMakeTheirVendorsAssets) {
  AliasFile aliases;
  aliases.setBytes(aliasFileBytes({fullRecord("ABCD4")}));
  struct Case {
    int kind;
    char variant;
    const char* code;
    const char* item;  // nullptr: no asset
  } cases[] = {{2, 'B', "ABCD4", "M.ALL"},
               {3, 'B', "ABCD4", "R,[6,18,56,12,13,21,19,22,25,42,70,32]"},
               {4, 'B', "ABCD4", "C012C"},
               {5, 'B', "ABCD4", "TB,N3"},
               {5, 'C', "ABCD4", "TC,N5"},
               {5, 'R', "ABCD4", nullptr},  // level 9
               {5, 'X', "ABCD4", nullptr},  // no symbol
               {6, 'C', "ABCD4", nullptr},  // no CMA symbol
               {6, 'R', "ABCD4",
                "AKR,1,12,ULTIMO,HORA,VAR,MAXIMO,MINIMO,FECHAMENTO,ABERTURA,VENDA,COMPRA,NUM_NEG,MEDIO,Q_TOTAL,X"},
               {6, 'B', "ABCD4",
                "AKB,1,12,ULTIMO,HORA,VAR,MAXIMO,MINIMO,FECHAMENTO,ABERTURA,VENDA,COMPRA,NUM_NEG,MEDIO,Q_TOTAL,X"},
               {8, 'B', "WIN$N6", "WIN*N6"},
               {2, 'B', "VALE3", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + c.variant);
    const auto a = vendorFeedAsset(c.kind, c.variant, c.code, aliases, host->dde());
    // The asset exists exactly when the case names an expected item.
    ASSERT_EQ(a != nullptr, c.item != nullptr);
    if (!a) continue;
    EXPECT_EQ(a->Nome(), c.code);
    EXPECT_EQ(dynamic_cast<DdeFeedAsset&>(*a).items().front(), c.item);
  }
}

}  // namespace
}  // namespace terminal
