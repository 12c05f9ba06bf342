# SPDX-License-Identifier: MIT
# The spans: one translation unit for each width, target kind, depth kind and
# colour source (span_kinds.h), made from span_kind.cpp.in, so that they build side by side.
# The eight-wide ones alone are built for AVX2, the sixteen-wide ones for
# AVX-512; SelectSpan calls each only on a processor that has it. Sixteen-wide
# spans are in 64-bit builds only: 32-bit code has only eight vector
# registers, and no machine here runs 32-bit code to measure or test them.
set(SPAN_WIDTHS 4 8)
set(SPAN_LANES_HEADER_4 span_lanes_sse2.h)
set(SPAN_LANES_HEADER_8 span_lanes_avx2.h)
set(SPAN_LANES_HEADER_16 span_lanes_avx512.h)
set(SPAN_OPTIONS_4 "")
set(SPAN_OPTIONS_8 -mavx2)
set(SPAN_OPTIONS_16 -mavx512f -mavx512bw -mavx512dq)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  list(APPEND SPAN_WIDTHS 16)
  target_compile_definitions(tarvisk_platform PRIVATE TARVISK_SPANS_16)
endif()
foreach(LANES IN LISTS SPAN_WIDTHS)
  set(LANES_HEADER ${SPAN_LANES_HEADER_${LANES}})
  foreach(TARGET Argb32 Rgb24 Packed16)
    foreach(DEPTH None U16 U32)
      # Colour sources: textures wrapped by mask (power-of-two sizes) or
      # of any size; no texture is read for the diffuse colour alone.
      foreach(SOURCE Diffuse Texture_pow2 Texture_any Modulate_pow2 Modulate_any)
        string(REGEX REPLACE "_.*" "" COLOUR ${SOURCE})
        set(POWER_OF_TWO true)
        if(SOURCE MATCHES "_any$")
          set(POWER_OF_TWO false)
        endif()
        set(SPAN_SOURCE
          ${CMAKE_CURRENT_BINARY_DIR}/spans/span${LANES}_${TARGET}_${DEPTH}_${SOURCE}.cpp)
        configure_file(${CMAKE_CURRENT_LIST_DIR}/span_kind.cpp.in ${SPAN_SOURCE} @ONLY)
        target_sources(tarvisk_platform PRIVATE ${SPAN_SOURCE})
        set_source_files_properties(${SPAN_SOURCE} PROPERTIES
          COMPILE_OPTIONS "${SPAN_OPTIONS_${LANES}}")
      endforeach()
    endforeach()
  endforeach()
endforeach()
