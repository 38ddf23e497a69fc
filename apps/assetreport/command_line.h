#pragma once
// The report without a window:
//   assetreport --pdf SAIDA.pdf RELATORIO.RAE
//   assetreport --add-item RELATORIO.RAE [--code C] [--name N] [--support S]
//               [--resistance R] [--trend T] [--comment TEXTO] [--picture IMAGEM]
// The PDF is the one "Cria PDF" writes; an added item is filled as the item
// dialog fills it.
#include <QStringList>

#include <ostream>

namespace assetreport {

inline constexpr int kExitFailure = 1;  // the run failed
inline constexpr int kExitUsage = 2;    // bad arguments

// `arguments` as the process got them (the program's name first). Help and
// version go to `out`, messages to `messages`.
int runCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& messages);

}  // namespace assetreport
