/* The stb_image implementation from the Debian header, built only for the
   fuzzing build; every other build links Debian's libstb. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
