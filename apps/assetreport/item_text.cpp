/*
 * Converts a comment between the CR LF form items store and the plain line ends of the dialog's
 * memo, and checks an item's texts against Windows-1252.
 */
#include "apps/assetreport/item_text.h"

#include <QString>

#include <utility>

#include "apps/assetreport/rae_file.h"
#include "platform/text_codec.h"

namespace assetreport {

std::string commentOfMemo(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    // CR LF, lone CR and lone LF each end one line: "a\nb" becomes "a\r\nb\r\n", and "a\r\n" stays
    // "a\r\n" because the loop stops once the text is used up. Empty input gives empty output.
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      out.append(text, start, std::string::npos);
      out += "\r\n";
      break;
    }
    out.append(text, start, end - start);
    out += "\r\n";
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return out;
}

std::string memoOfComment(const std::string& comment) {
  QString text = QString::fromStdString(comment);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace('\r', '\n');
  // Only one final line end is dropped, undoing the one commentOfMemo adds.
  if (text.endsWith('\n')) text.chop(1);
  return text.toStdString();
}

void checkItemTexts(const TItemAssetReport& item) {
  const std::pair<const char*, const std::string*> fields[] = {{"Código do ativo", &item.CodAtivo},
                                                               {"Nome do ativo", &item.NomeAtivo},
                                                               {"Suporte", &item.Suporte},
                                                               {"Resistência", &item.Resistencia},
                                                               {"Comentário", &item.Comentario}};
  // The first field that fails stops the check.
  for (const auto& [label, text] : fields) {
    std::string offending;
    if (!platform::utf8ToCp1252(*text, &offending))
      throw EReportError(std::string(label) + ": o caractere \"" + offending +
                         "\" não cabe no código de página Windows-1252 dos relatórios");
  }
}

}  // namespace assetreport
