// An engine library of another make: loads, but has no process entry.
extern "C" __attribute__((visibility("default"))) int cef_version_info(int) { return 0; }
