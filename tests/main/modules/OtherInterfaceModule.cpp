// A desktop module left over from a build that spoke another interface with the program.
extern "C" int snowlark_sdl_screen_backend_abi() { return -1; }
extern "C" int snowlark_create_sdl_screen_backend() { return 0; }
