#pragma once
// The multi-series dialog and its list file come in two builds, one per program;
// they differ in the list file's record size, the divide flag and a few texts.
namespace multiserie {

enum class ProgramBuild { Lpsheet, Lpcharts };

}  // namespace multiserie
