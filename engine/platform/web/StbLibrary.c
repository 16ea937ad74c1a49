/* Debian's libstb ships stb's decoders compiled for the build machine only; the browser build
   compiles the ones the engine calls from the same headers. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>
