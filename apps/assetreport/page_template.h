#pragma once
// The report page's layout in points, counted from the page's top left: a
// header, two item cells and a footer inside the margins. The PDF writer and
// the window's drawing of the page both read it.
#include <array>

namespace assetreport::page {

struct Box {
  const char* name;
  double left, top, width, height;
};

inline constexpr double kWidth = 600;
inline constexpr double kHeight = 700;
inline constexpr double kMargin = 32;

inline constexpr Box kHeader = {"PRLayoutPanelHeader", kMargin, kMargin, kWidth - 2 * kMargin, 30};
inline constexpr Box kGrid = {"PRGridPanel1", kMargin, kHeader.top + kHeader.height, 534, 582};
inline constexpr Box kFooter = {"PRLayoutPanelFooter", kMargin, kGrid.top + kGrid.height, kWidth - 2 * kMargin, 22};
inline constexpr int kCellsPerPage = 2;
inline constexpr double kCellHeight = kGrid.height / kCellsPerPage;

// Relative to the header and the footer.
inline constexpr Box kLogo = {"PRImageLogo", 0, 2, 93, 27};
inline constexpr Box kTitle = {"PRTitulo", 156, 7, 200, 20};
inline constexpr Box kDateTime = {"PRDataHora", 438, 1, 91, 13};
inline constexpr Box kCredit = {"PRCreditoVOR", 30, 1, 100, 13};

// Relative to the cell.
inline constexpr Box kRectAtivo = {"PRRectAtivo", 5, 3, 526, 280};
inline constexpr Box kImageGrafico = {"PRImageGrafico", 10, 9, 356, 265};
inline constexpr Box kCodAtivo = {"PRCodAtivo", 373, 9, 56, 17};
inline constexpr Box kImageTendencia = {"PRImageTendencia", 505, 8, 20, 20};
inline constexpr Box kNomeDoAtivo = {"PRNomeDoAtivo", 373, 30, 148, 17};
inline constexpr Box kLabel1 = {"PRLabel1", 435, 56, 41, 17};
inline constexpr Box kLSuporte = {"PRLSuporte", 475, 56, 46, 17};
inline constexpr Box kLabel2 = {"PRLabel2", 416, 72, 58, 17};
inline constexpr Box kLResistencia = {"PRLResistencia", 475, 72, 46, 17};
inline constexpr Box kRectComentario = {"PRRectComentario", 373, 104, 153, 170};
inline constexpr Box kTextComentario = {"PRTextComentario", 378, 109, 144, 161};

inline constexpr std::array<Box, 11> kCellElements = {kRectAtivo,    kImageGrafico,   kCodAtivo,      kImageTendencia,
                                                      kNomeDoAtivo,  kLabel1,         kLSuporte,      kLabel2,
                                                      kLResistencia, kRectComentario, kTextComentario};

inline constexpr const char* kTitleText = "Análise Gráfica";
inline constexpr const char* kCreditText = "Quorvel - assetreport";
inline constexpr const char* kSuporteText = "Suporte:";
inline constexpr const char* kResistenciaText = "Resistência:";

// The grey the comment box is filled with.
inline constexpr int kCommentGrey = 240;

}  // namespace assetreport::page
