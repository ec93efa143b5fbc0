/*
 * Opens the SDL2 shared library at run time and fills one table of function pointers, which Sdl()
 * hands out. Open() has to succeed first: until then the pointers are null.
 */
#include "platform/host/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform::sdl {

namespace {

Library library;

bool Load() {
  void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "The display cannot be used: %s\n", ::dlerror());
    return false;
  }
  bool all = true;
#define KESTROVA_SDL_BIND(name)                                                           \
  library.name = reinterpret_cast<decltype(library.name)>(::dlsym(handle, "SDL_" #name)); \
  all = all && library.name != nullptr;
  KESTROVA_SDL_CALLS(KESTROVA_SDL_BIND)
#undef KESTROVA_SDL_BIND
  if (!all) {
    std::fprintf(stderr, "The display cannot be used: the SDL library lacks a call\n");
    library = Library{};  // it stays loaded: nothing may hold a half-bound set
  }
  return all;
}

}  // namespace

bool Open() {
  // The static's initialiser runs once, so a failed load is remembered and not tried again.
  static const bool opened = Load();
  return opened;
}

const Library& Sdl() { return library; }

}  // namespace platform::sdl
