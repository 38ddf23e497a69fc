// Stands in for the browser engine: writes how it was called to the file named
// by STUB_ENGINE_RECORD (its own path, whether both pointers were null, then
// each argument, every item ended by a NUL) and answers STUB_ENGINE_RESULT.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

struct cef_main_args_t {
  int argc;
  char** argv;
};

extern "C" __attribute__((visibility("default"))) int cef_execute_process(const cef_main_args_t* args,
                                                                          void* application, void* sandbox) {
  Dl_info self{};
  dladdr(reinterpret_cast<void*>(&cef_execute_process), &self);
  if (const char* record = std::getenv("STUB_ENGINE_RECORD")) {
    if (FILE* file = std::fopen(record, "wb")) {
      std::fputs(self.dli_fname, file);
      std::fputc(0, file);
      std::fputs(application == nullptr && sandbox == nullptr ? "null" : "set", file);
      std::fputc(0, file);
      for (int i = 0; i < args->argc; ++i) {
        std::fputs(args->argv[i], file);
        std::fputc(0, file);
      }
      std::fclose(file);
    }
  }
  const char* result = std::getenv("STUB_ENGINE_RESULT");
  return result ? std::atoi(result) : 0;
}
