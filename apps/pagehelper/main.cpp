// pagehelper: the browser's secondary processes (renderer, GPU, utility) start
// here and are handed to the engine, libcef.so, which must lie beside this
// program's own file. Every argument is the engine's.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The engine's entry and its argument, as the engine declares them.
struct cef_main_args_t {
  int argc;
  char** argv;
};
using ExecuteProcess = int (*)(const cef_main_args_t* args, void* application, void* windows_sandbox_info);

constexpr int kFailure = 1;

bool startedByEngine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--type=", 7) == 0) return true;
  return false;
}

bool given(int argc, char** argv, const char* option, const char* shortOption) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], option) == 0 || std::strcmp(argv[i], shortOption) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Started by hand there is nothing to do but say what the program is.
  if (!startedByEngine(argc, argv)) {
    if (given(argc, argv, "--version", "-v")) {
      std::printf("pagehelper %s\n", LP_VERSION);
    } else if (given(argc, argv, "--help", "-h")) {
      std::printf(
          "Uso: pagehelper --type=TIPO [argumentos do motor...]\n\n"
          "Processo auxiliar do navegador embutido: o motor (libcef.so, ao lado deste programa)\n"
          "o inicia para cada página, com --type= e os seus argumentos. Não é um comando para\n"
          "usar à mão; sem --type= ele termina sem fazer nada.\n\n"
          "Opções:\n"
          "  -h, --help     mostra esta ajuda\n"
          "  -v, --version  mostra a versão\n");
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : kFailure;
  }

  // Only the file beside the real executable: never argv[0], the current folder or
  // the search path, where a planted library would run inside every browser process.
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::fprintf(stderr, "pagehelper: não foi possível saber onde está o programa (/proc/self/exe): %s\n",
                 ec.message().c_str());
    return kFailure;
  }
  const std::string engine = (self.parent_path() / "libcef.so").string();
  void* library = dlopen(engine.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "pagehelper: não foi possível carregar o motor %s: %s\n", engine.c_str(), dlerror());
    return kFailure;
  }
  const auto execute = reinterpret_cast<ExecuteProcess>(dlsym(library, "cef_execute_process"));
  if (execute == nullptr) {
    std::fprintf(stderr, "pagehelper: o motor %s não tem cef_execute_process: %s\n", engine.c_str(), dlerror());
    return kFailure;
  }
  const cef_main_args_t args{argc, argv};
  const int result = execute(&args, nullptr, nullptr);
  return result >= 0 && result <= 255 ? result : kFailure;
}
