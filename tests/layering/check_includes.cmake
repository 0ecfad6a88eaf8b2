# Fails when a source file includes a header from a layer above its own.
# Layers, lowest first: engine, foundation, avatar, ar_capture, scenes, app;
# each file of src/<layer>/ may include its own layer and those below it.
# The desktop host stands where a phone app would: of the project's own
# headers it includes only the public one and the shared PNG code.
#
#   cmake -DROOT=<source tree> -P check_includes.cmake

cmake_minimum_required(VERSION 3.25)

set(layers engine foundation avatar ar_capture scenes app)
set(host_may_include "velnari/velnari.h" "engine/media/png_codec.h")
list(JOIN host_may_include " and " host_may_include_text)

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/host/*.h" "${ROOT}/host/*.cpp")
list(SORT sources)

set(faults "")
foreach(source IN LISTS sources)
  if(source MATCHES "^src/([^/]+)/")
    list(FIND layers "${CMAKE_MATCH_1}" own)
    if(own EQUAL -1)
      continue()  # a folder beside the layers, such as a shared library
    endif()
  elseif(source MATCHES "^host/")
    set(own host)
  endif()

  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" top "${header}")
    list(FIND layers "${top}" theirs)
    if(own STREQUAL "host")
      if((NOT theirs EQUAL -1 OR top STREQUAL "velnari") AND NOT header IN_LIST host_may_include)
        string(APPEND faults "\n  ${source} includes ${header}: the host includes only ${host_may_include_text}")
      endif()
    elseif(theirs GREATER own)
      list(GET layers ${own} own_name)
      string(APPEND faults "\n  ${source} includes ${header}: ${top} is a layer above ${own_name}")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(faults)
  message(FATAL_ERROR "Includes that climb a layer:${faults}")
endif()
message(STATUS "${count} files, every include within its layer or below")
