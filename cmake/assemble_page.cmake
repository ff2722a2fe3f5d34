cmake_minimum_required(VERSION 3.25)
# Assembles the one served document from the sources under web/.
#
#   cmake -DWEB_DIR=<web> -DOUT=<index.html> -P cmake/assemble_page.cmake
#
# web/page.html is the frame. Directives inside it (and inside included files):
#   <!-- @include views/home.html -->   the file's text, itself expanded
#   <!-- @styles -->                    one <style> element: web/styles/*.css in file-name order
#   <!-- @scripts -->                   one <script> element: web/scripts/*.js in file-name order,
#                                       wrapped in a single strict-mode function
# Inside a script or style file a line  /* @include data/vocab.js */  is replaced by that file.

if(NOT WEB_DIR OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DWEB_DIR=web -DOUT=index.html -P assemble_page.cmake")
endif()

# Replaces every include directive of the given comment syntax in TEXT, repeatedly, so that
# included files may include others.
function(expand_includes text_var open close)
  set(text "${${text_var}}")
  set(depth 0)
  while(TRUE)
    string(FIND "${text}" "${open} @include " at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR depth "${depth} + 1")
    if(depth GREATER 500)
      message(FATAL_ERROR "include directives nest too deep")
    endif()
    string(SUBSTRING "${text}" ${at} -1 rest)
    string(FIND "${rest}" "${close}" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "unterminated include directive")
    endif()
    string(LENGTH "${close}" close_len)
    math(EXPR directive_len "${end} + ${close_len}")
    string(SUBSTRING "${rest}" 0 ${directive_len} directive)
    string(REGEX REPLACE "^.*@include[ ]+([^ ]+)[ ]*.*$" "\\1" rel "${directive}")
    if(NOT EXISTS "${WEB_DIR}/${rel}")
      message(FATAL_ERROR "included file not found: ${rel}")
    endif()
    file(READ "${WEB_DIR}/${rel}" body)
    string(REGEX REPLACE "\n$" "" body "${body}")
    string(SUBSTRING "${text}" 0 ${at} before)
    math(EXPR after_at "${at} + ${directive_len}")
    string(SUBSTRING "${text}" ${after_at} -1 after)
    set(text "${before}${body}${after}")
  endwhile()
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# Concatenates the files matching GLOB in file-name order.
function(concat_sorted out_var pattern)
  file(GLOB files "${WEB_DIR}/${pattern}")
  list(SORT files)
  set(all "")
  foreach(f IN LISTS files)
    file(READ "${f}" body)
    string(APPEND all "${body}")
    if(NOT body MATCHES "\n$")
      string(APPEND all "\n")
    endif()
  endforeach()
  set(${out_var} "${all}" PARENT_SCOPE)
endfunction()

file(READ "${WEB_DIR}/page.html" page)
expand_includes(page "<!--" "-->")

concat_sorted(css "styles/*.css")
expand_includes(css "/*" "*/")
concat_sorted(js "scripts/*.js")
expand_includes(js "/*" "*/")

string(REPLACE "<!-- @styles -->" "<style>\n${css}</style>" page "${page}")
string(REPLACE "<!-- @scripts -->" "<script>\n(function () {\n\"use strict\";\n${js}})();\n</script>" page "${page}")

get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
# Write only when changed, so the embedding step and the host rebuild only when the page did.
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL page)
  file(WRITE "${OUT}" "${page}")
endif()
