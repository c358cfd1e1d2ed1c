# Turns the application icon PNGs into a header of byte arrays, so the Linux
# build carries its icon inside the executable as Windows does in its resources.
function(zarvo_embed_icons output)
  set(text "// Generated from resources/icons; do not edit.\n#pragma once\n#include <cstddef>\n\n")
  set(table "struct EmbeddedIcon { const unsigned char* data; std::size_t size; };\n")
  string(APPEND table "inline constexpr EmbeddedIcon appIconImages[] = {\n")
  foreach(size 16 24 32 48 64 128)
    set(file ${CMAKE_SOURCE_DIR}/resources/icons/zarvo-${size}.png)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND text "inline constexpr unsigned char appIcon${size}[] = {${bytes}};\n")
    string(APPEND table "    {appIcon${size}, sizeof appIcon${size}},\n")
  endforeach()
  string(APPEND table "};\n")
  # Written only when it changes: a configure run again recompiles nothing.
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}\n${table}" @ONLY)
endfunction()
