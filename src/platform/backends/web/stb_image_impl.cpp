// The image decoder's code: the desktop links Debian's libstb, the browser compiles it here.
// PNG only: the content ships no other kind.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
