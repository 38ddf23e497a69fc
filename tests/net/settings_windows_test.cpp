#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>

#include "net/credentials.h"
#include "net/program_options.h"
#include "net/widgets/f_login_dlg.h"
#include "net/widgets/form_cnf_hosts_wex_net.h"
#include "net/widgets/form_escolha_de_servidor_qc.h"
#include "net/widgets/form_wex_options.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/widgets/radio_group.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/find_control.h"

namespace {

using lptest::control;

class SettingsWindowsTest : public testing::Test {
 protected:
  void SetUp() override { platform::setDialogs(&dialogs); }
  void TearDown() override {
    platform::setDialogs(nullptr);
    platform::FileFaults::clear();
    platform::deleteRegistryKey("Software\\Quorvel\\TCPCli32");
    platform::deleteRegistryKey("Software\\Quorvel\\Wex32");
    std::filesystem::remove(net::credentialsFilePath());
    net::forgetLoadedLogin();
    unsetenv("http_proxy");
  }
  static net::TZunHostsRec storedWithPasswords() {
    net::TZunHostsRec rec;
    rec.ProxyPW = "quote-secret";
    rec.WinInetProxyPW = "download-secret";
    std::string error;
    EXPECT_TRUE(rec.save(error)) << error;
    return rec;
  }
  platform::ScriptedDialogs dialogs;
};

// A stored password shows as a mark, none as an empty box; either changes only when edited.
TEST_F(SettingsWindowsTest, PasswordBoxesChangeOnlyWhenEdited) {
  const struct {
    const char* name;
    bool stored;
    const char* editedBox;  // nullptr: none
    const char* typed;
    const char* proxyPassword;
    const char* downloadPassword;
  } cases[] = {
      {"nothing typed", true, nullptr, "", "quote-secret", "download-secret"},
      {"the download box", true, "EdWinInetProxyPW", "novo", "quote-secret", "novo"},
      {"the quote proxy box", true, "EdProxyPW", "outro", "outro", "download-secret"},
      {"six asterisks typed", true, "EdWinInetProxyPW", "******", "quote-secret", "******"},
      {"none stored, nothing typed", false, nullptr, "", "", ""},
      {"none stored, one typed", false, "EdProxyPW", "primeira", "primeira", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) {
      storedWithPasswords();
    } else {
      std::string error;
      EXPECT_TRUE(net::TZunHostsRec().save(error)) << error;
    }
    net::TFormCnfHostsWexNet form;
    control<QRadioButton>(form, "RBProxyHttp")->click();
    control<QLineEdit>(form, "EdProxyHost")->setText("proxy");
    for (const char* box : {"EdProxyPW", "EdWinInetProxyPW"})
      EXPECT_EQ(control<QLineEdit>(form, box)->text(), c.stored ? "******" : "") << box;
    if (c.editedBox) {
      auto* box = control<QLineEdit>(form, c.editedBox);
      box->selectAll();
      QTest::keyClicks(box, c.typed);
    }
    QTest::mouseClick(control<QPushButton>(form, "BOk"), Qt::LeftButton);
    const net::TZunHostsRec back = net::TZunHostsRec::load();
    EXPECT_EQ(back.ProxyPW, c.proxyPassword);
    EXPECT_EQ(back.WinInetProxyPW, c.downloadPassword);
  }
}

// Host boxes show a whole server name; port boxes take a port's few digits.
TEST_F(SettingsWindowsTest, HostBoxesFitTheirNamesAndPortBoxesStayNarrow) {
  net::TZunHostsRec rec;
  rec.ZunHost2 = "cotacoes-reserva.servidores.exemplo.quorvel.com.br";
  std::string error;
  ASSERT_TRUE(rec.save(error)) << error;
  net::TFormCnfHostsWexNet form;
  control<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (const char* name : {"EdZunHost", "EdZunHost2", "EdProxyHost"}) {
    SCOPED_TRACE(name);
    auto* host = control<QLineEdit>(form, name);
    EXPECT_GE(host->minimumWidth(), host->fontMetrics().horizontalAdvance(host->text()));
    if (host->isVisible()) {
      EXPECT_GE(host->width(), host->minimumWidth());
    }
  }
  for (const char* name : {"EdZunSrvPort", "EdZunSrvPort2"}) {
    SCOPED_TRACE(name);
    auto* port = control<QLineEdit>(form, name);
    EXPECT_LT(port->width(), control<QLineEdit>(form, "EdZunHost")->width() / 2);
    EXPECT_GE(port->contentsRect().width(), port->fontMetrics().horizontalAdvance("65535"));
  }
  EXPECT_EQ(control<QCheckBox>(form, "CBWinInetProxyUsaAuth")->text(), "Login do proxy");
}

TEST_F(SettingsWindowsTest, ProxyChoicesEnableTheirBoxesAndSwapPorts) {
  net::TFormCnfHostsWexNet form;
  auto* port = control<QLineEdit>(form, "EdProxyPort");
  EXPECT_FALSE(control<QLineEdit>(form, "EdProxyHost")->isEnabled());
  control<QRadioButton>(form, "RBProxySocks")->click();
  EXPECT_EQ(port->text(), "1080");
  EXPECT_TRUE(control<QLineEdit>(form, "EdProxyHost")->isEnabled());
  EXPECT_FALSE(control<QCheckBox>(form, "CBProxyUsaAuth")->isEnabled());
  control<QRadioButton>(form, "RBProxyHttp")->click();
  EXPECT_EQ(port->text(), "80");
  EXPECT_TRUE(control<QCheckBox>(form, "CBProxyUsaAuth")->isEnabled());

  QTest::mouseClick(control<QPushButton>(form, "BOk"), Qt::LeftButton);
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Especifique host do Servidor Proxy "});
  EXPECT_FALSE(platform::RegistryKey::open(net::kHostSettingsKey));

  setenv("http_proxy", "http://sys-proxy:3128", 1);
  QTest::mouseClick(control<QPushButton>(form, "BLeOpcoesIE"), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(form, "EdProxyHost")->text(), "sys-proxy");
  EXPECT_EQ(port->text(), "3128");
  EXPECT_TRUE(control<QRadioButton>(form, "RBProxyHttp")->isChecked());
}

TEST_F(SettingsWindowsTest, AFailedSaveIsShownAndTheWindowStays) {
  platform::FileFaults::failWritesAfter(platform::registryFilePath().filename().string(), 0);
  net::TFormCnfHostsWexNet form;
  form.show();
  QTest::mouseClick(control<QPushButton>(form, "BOk"), Qt::LeftButton);
  EXPECT_EQ(dialogs.messages().size(), 1u);
  EXPECT_TRUE(form.isVisible());
}

TEST_F(SettingsWindowsTest, TheLoginDialogTakesUpperCaseAndAtMostThirtyCharacters) {
  net::TFLoginDlg dialog;
  auto* name = control<QLineEdit>(dialog, "EdNome");
  QTest::keyClicks(name, "ana" + QString(40, 'x'));
  EXPECT_EQ(name->text(), "ANA" + QString(27, 'X'));
  // Capitals as the code page has them: "µ" and "ß" have none there (QTest types ASCII only).
  for (const QChar c : QString::fromUtf8("abc\u00b5\u00df\u00e9")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(control<QLineEdit>(dialog, "EdPassword"), &press);
  }
  EXPECT_FALSE(control<QCheckBox>(dialog, "CBUsaMesmoLoginNasBrevia")->isVisible());
  QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
  EXPECT_EQ(net::NetworkLogin(), "ANA" + std::string(27, 'X') + ":ABC\u00b5\u00df\u00c9");
}

TEST_F(SettingsWindowsTest, TheOptionsTreeEditsOnlyWritableOptions) {
  net::TNqProgramOptions options;
  net::TFormWexOptions form(options);
  auto* tree = control<QTreeWidget>(form, "TreeViewOpcoes");
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(2)->text(0), "URLs");
  EXPECT_EQ(tree->topLevelItem(2)->childCount(), 16);
  auto* value = control<QLineEdit>(form, "EdValor");

  tree->setCurrentItem(tree->topLevelItem(0)->child(1));  // DirLPs
  EXPECT_EQ(value->text(), "LPs/");
  EXPECT_TRUE(value->isReadOnly()) << "until editing is allowed";
  control<QCheckBox>(form, "CBPermiteAlterarOpcoes")->click();
  EXPECT_FALSE(value->isReadOnly());
  value->selectAll();
  QTest::keyClicks(value, "/dados/lp/");
  EXPECT_EQ(options.Value("DirLPs"), "/dados/lp/");
  EXPECT_EQ(platform::RegistryKey::open(net::kProgramOptionsKey)->readString("DirLPs"), "/dados/lp/");

  tree->setCurrentItem(tree->topLevelItem(2)->child(0));  // Home
  EXPECT_TRUE(value->isReadOnly());
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_FALSE(value->isEnabled());
  EXPECT_EQ(control<QLabel>(form, "LDescricao")->text(), "");
}

TEST_F(SettingsWindowsTest, TheChooserOffersTheServersOfTheGivenHostsKind) {
  lptest::writeBytes("vorsrv.lst", "r1|1995|real\r\nD1|2001|diferido\r\nd2|x|diferido\r\n");
  net::TFormEscolhaDeServidorQC chooser("d2", "9", nullptr);
  auto* list = control<QListWidget>(chooser, "LBServidores");
  EXPECT_EQ(control<platform::RadioGroup>(chooser, "RGFormaAtualizacao")->itemIndex(), 1);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentItem()->text(), "d2");
  EXPECT_EQ(chooser.chosenHost(), "d2");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(chooser.chosenHost(), "d1");
  EXPECT_EQ(chooser.chosenPort(), "2001");
  std::filesystem::remove("vorsrv.lst");

  net::TFormEscolhaDeServidorQC empty("h", "1", nullptr);
  EXPECT_EQ(control<QListWidget>(empty, "LBServidores")->count(), 0);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].rfind("Erro no carregamento de vorsrv.lst.", 0), 0u);
}

TEST_F(SettingsWindowsTest, AFailedLoginWriteIsShownAndTheDialogStays) {
  platform::FileFaults::failWritesAfter("WEX.BIN", 0);
  net::TFLoginDlg dialog;
  dialog.show();
  QTest::keyClicks(control<QLineEdit>(dialog, "EdNome"), "ana");
  QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].find("WEX.BIN"), std::string::npos);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(net::NetworkLogin(), ":");
}

}  // namespace
