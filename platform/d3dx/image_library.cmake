# The image decoders behind the texture loader, both from Debian packages:
# SDL2_image (libsdl2-image-dev) first, stb_image (libstb-dev) for the few
# BMP forms SDL2_image refuses.
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(tarvisk_platform PRIVATE PkgConfig::SDL2_IMAGE)

if(TARVISK_FUZZ)
  # The fuzzer needs to see inside the decoder: compile the same Debian
  # header here, instrumented, instead of linking the shared library.
  target_sources(tarvisk_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/stb_image_source.c)
  target_include_directories(tarvisk_platform PRIVATE ${STB_INCLUDE_DIRS})
else()
  target_link_libraries(tarvisk_platform PRIVATE PkgConfig::STB)
endif()
