# Compiles a data file into the program: the file's bytes become a
# std::string_view in a generated source, so nothing is read from disk at
# run time.
#
# In a CMakeLists.txt:
#   include(${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake)
#   vdo_embed_file(<target> <input file> <symbol>)
# adds a generated source to <target> that defines
#   namespace vdo::embedded { extern const std::string_view <symbol>; }
# regenerated whenever the input changes. The generated source is written by
# this same file run as a script (cmake -P) with INPUT, OUTPUT and SYMBOL set.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  # Every byte as a \xHH escape, 32 bytes to a line of adjacent literals.
  set(escaped "")
  set(offset 0)
  while(offset LESS hex_length)
    string(SUBSTRING "${hex}" ${offset} 64 chunk)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" chunk "${chunk}")
    string(APPEND escaped "    \"${chunk}\"\n")
    math(EXPR offset "${offset} + 64")
  endwhile()
  get_filename_component(input_name "${INPUT}" NAME)
  file(WRITE "${OUTPUT}"
       "// Generated from ${input_name} by cmake/embed_file.cmake; do not edit.\n"
       "#include <string_view>\n\n"
       "namespace vdo::embedded {\n"
       "extern const std::string_view ${SYMBOL};\n"
       "const std::string_view ${SYMBOL}{\n${escaped}    \"\", ${size}};\n"
       "}  // namespace vdo::embedded\n")
  return()
endif()

function(vdo_embed_file target input symbol)
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  get_filename_component(input_path "${input}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input_path} -DOUTPUT=${output} -DSYMBOL=${symbol} -P ${script}
    DEPENDS "${input_path}" "${script}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
