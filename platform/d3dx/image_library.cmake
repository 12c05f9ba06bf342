# SPDX-License-Identifier: MIT
# The image decoders behind the texture loader. stb_image and
# stb_image_write are compiled here from Debian's headers (libstb-dev) on
# every platform, so that stb's allocations go through our limit. Linux adds
# SDL2_image (libsdl2-image-dev) for BMP and PNG; Windows, which has no build
# of it, decodes with stb_image alone.
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

add_library(tarvisk_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_source.cpp)
target_include_directories(tarvisk_stb SYSTEM PUBLIC ${STB_INCLUDE_DIR})
target_include_directories(tarvisk_stb PRIVATE ${CMAKE_SOURCE_DIR})
# Others' code: their warnings are not ours to fix. stb_image 2.27's JPEG
# reader lets a corrupt file's values overflow (a DC prediction that adds
# up without bound, times its quantiser): with -fwrapv they wrap, as defined
# arithmetic, and give wrong pixels rather than undefined behaviour.
set(STB_OPTIONS -w -fwrapv)
if(TARVISK_SANITIZE)
  # stb_image 2.27 shifts its JPEG bit buffer by 32 or more where a corrupt
  # scan meets a marker before its codes end (stbi__grow_buffer_unsafe). The
  # processor takes the count modulo 32, so the decode goes on with wrong
  # bits and ends in wrong pixels or a refusal, touching nothing outside its
  # buffers (the fuzzer runs with ASan). Every other check stays on for stb.
  list(APPEND STB_OPTIONS -fno-sanitize=shift-exponent)
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/stb_source.cpp PROPERTIES COMPILE_OPTIONS
                            "${STB_OPTIONS}")
target_link_libraries(tarvisk_platform PUBLIC tarvisk_stb)

if(NOT WIN32)
  pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
  target_link_libraries(tarvisk_platform PRIVATE PkgConfig::SDL2_IMAGE)
  target_compile_definitions(tarvisk_platform PRIVATE TARVISK_HAVE_SDL_IMAGE=1)
endif()
