#include "store/series/w_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "store/series/fluxo_em_memoria.h"
#include "store/series/imsg_queue.h"
#include "store/series/w_collection.h"
#include "store/store_error.h"

namespace store {
namespace {

std::vector<std::uint32_t> drain(TIMsgQueue& fila) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t m = 0; fila.Retira(m);) out.push_back(m);
  return out;
}

class ObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    IMsgQueue().Esvazia();
    ReiniciaIdsDeObjetos();
  }
};

// Keeps every message it is handed, tagged with its name.
class Listener : public TWObject {
 public:
  Listener(std::string_view nome, std::vector<std::string>& log) : TWObject(nome), log_(log) {}
  void TrataIMsg(std::uint32_t mensagem) override {
    log_.push_back(Nome() + ":" + std::to_string(CodigoDaMensagem(mensagem)));
  }

 private:
  std::vector<std::string>& log_;
};

TEST_F(ObjectTest, IdsAreSerialAndLifeIsAnnounced) {
  {
    TWObject a("ABCD4");
    TWObject b("a name longer than fifteen");
    EXPECT_EQ(a.Id(), 1);
    EXPECT_EQ(b.Id(), 2);
    EXPECT_EQ(b.Nome(), "a name longer t");
  }
  EXPECT_EQ(drain(IMsgQueue()),
            (std::vector<std::uint32_t>{MensagemI(imsg::ObjetoCriado, 1), MensagemI(imsg::ObjetoCriado, 2),
                                        MensagemI(imsg::ObjetoDestruido, 2), MensagemI(imsg::ObjetoDestruido, 1)}));
}

TEST_F(ObjectTest, NameRoundTripsThroughAStreamInWindows1252) {
  TWObject original("Ação");
  TFluxoEmMemoria fluxo;
  original.Store(fluxo);
  ASSERT_EQ(fluxo.Bytes().size(), 16u);
  EXPECT_EQ(fluxo.Bytes().substr(0, 5), std::string("\x04"
                                                    "A\xE7\xE3o"));
  fluxo.Posiciona(0);
  TWObject copia(fluxo);
  EXPECT_EQ(copia.Nome(), "Ação");
  EXPECT_NE(copia.Id(), original.Id());
}

TEST_F(ObjectTest, StreamFailuresRaiseWithoutTakingAnId) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"short stream", std::string("\x03"
                                            "AB",
                                            3)},
               {"length above 15", std::string(1, '\x10') + std::string(15, 'A')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFluxoEmMemoria fluxo(c.bytes);
    EXPECT_THROW(TWObject{fluxo}, EStoreError);
  }
  EXPECT_EQ(TWObject("next").Id(), 1);

  TWObject semCp1252("preço €1 ✓");
  TFluxoEmMemoria destino;
  EXPECT_THROW(semCp1252.Store(destino), EStoreError);
}

TEST_F(ObjectTest, QueueSkipsPendingDuplicatesAndDrainsOldestFirst) {
  TIMsgQueue fila;
  fila.Poe(MensagemI(4, 7));
  fila.Poe(MensagemI(4, 7));
  fila.Poe(MensagemI(21, 7));
  EXPECT_EQ(fila.Pendentes(), 2);
  EXPECT_EQ(drain(fila), (std::vector<std::uint32_t>{MensagemI(4, 7), MensagemI(21, 7)}));
  // Once taken, the same message is new again, even though its old slot still holds it.
  fila.Poe(MensagemI(4, 7));
  EXPECT_EQ(drain(fila), (std::vector<std::uint32_t>{MensagemI(4, 7)}));
}

TEST_F(ObjectTest, AFullQueueDropsItsOldestMessage) {
  TIMsgQueue fila;
  for (std::uint16_t id = 1; id <= 1001; ++id) fila.Poe(MensagemI(8, id));
  EXPECT_EQ(fila.Pendentes(), 1000);
  const auto pendentes = drain(fila);
  EXPECT_EQ(pendentes.front(), MensagemI(8, 2));
  EXPECT_EQ(pendentes.back(), MensagemI(8, 1001));
}

TEST_F(ObjectTest, CollectionFindsByNameIdAndPrefix) {
  std::vector<std::string> log;
  Listener petr("PETR4", log), vale("VALE5", log), petr3("PETR3", log), dup("petr4", log);
  TWCollection c;
  EXPECT_TRUE(c.Adiciona(&vale));
  EXPECT_TRUE(c.Adiciona(&petr));
  EXPECT_TRUE(c.Adiciona(&petr3));
  EXPECT_FALSE(c.Adiciona(&dup));
  EXPECT_EQ(c.Quantos(), 3);

  EXPECT_EQ(c.ProcuraNome("vale5"), &vale);
  EXPECT_EQ(c.IndiceDoNome("PETR4"), 1);
  EXPECT_EQ(c.IndiceDoNome("ITUB4"), -1);
  EXPECT_EQ(c.IdDoNome("PETR3   "), petr3.Id());
  EXPECT_EQ(c.IdDoNome("ITUB4"), -1);
  EXPECT_EQ(c.ProcuraId(vale.Id()), &vale);
  EXPECT_EQ(c.ProcuraId(dup.Id()), nullptr);

  std::string prefixo = "pe";
  EXPECT_EQ(c.ProcuraPrefixo(prefixo), &petr3);
  EXPECT_EQ(prefixo, "PETR3");
  std::string nenhum = "X";
  EXPECT_EQ(c.ProcuraPrefixo(nenhum), nullptr);
  EXPECT_EQ(nenhum, "X");

  c.Remove(&petr3);
  EXPECT_EQ(c.ProcuraNome("PETR3"), nullptr);
  EXPECT_EQ(c.ProcuraId(petr3.Id()), nullptr);
}

TEST_F(ObjectTest, CollectionHandsQueuedMessagesToEveryMemberInNameOrder) {
  std::vector<std::string> log;
  Listener b("B", log), a("A", log);
  TWCollection c;
  c.Adiciona(&b);
  c.Adiciona(&a);
  IMsgQueue().Esvazia();
  IMsgQueue().Poe(MensagemI(imsg::DownloadsConcluidos, 0));
  IMsgQueue().Poe(MensagemI(imsg::DataMudou, 0));
  EXPECT_EQ(c.DistribuiFila(IMsgQueue()), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"A:26", "B:26", "A:22", "B:22"}));
  EXPECT_EQ(IMsgQueue().Pendentes(), 0);
}

}  // namespace
}  // namespace store
