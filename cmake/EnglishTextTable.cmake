# Writes the English translations of a Qt Linguist catalog as rows of a C++ table, so that
# padmill-cli carries its texts compiled in and needs no library to read them at run time:
#   cmake -DCATALOG=padmill_en.ts -DOUTPUT=EnglishTexts.inc -P EnglishTextTable.cmake
# Each row is {"context", "Japanese source", "English for a count of 1", "English for any other"}:
# a text with numerus forms has English's two, one for 1 and one for the rest; any other text has
# its one translation in both. A translation the catalog marks unfinished, obsolete or vanished is
# left out, so that the text stays Japanese, as lrelease -nounfinished leaves it.
if(NOT CATALOG OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DCATALOG=<file.ts> -DOUTPUT=<file.inc> -P EnglishTextTable.cmake")
endif()

file(READ "${CATALOG}" catalog)
# Characters that CMake's lists would read as structure are carried as control characters, which a
# catalog cannot hold.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)
string(REPLACE ";" "${semicolon}" catalog "${catalog}")
string(REPLACE "[" "${open_bracket}" catalog "${catalog}")
string(REPLACE "]" "${close_bracket}" catalog "${catalog}")
# Texts hold no '<' (the catalog escapes it), so each element is matched whole.
set(numerus_form "[^<]*<numerusform>([^<]*)</numerusform>")
string(REGEX MATCHALL
       "<name>[^<]*</name>|<source>[^<]*</source>|<translation[^>]*>[^<]*</translation>|<translation[^>]*>${numerus_form}${numerus_form}[^<]*</translation>"
       elements "${catalog}")

function(decoded_literal text out)
  string(REPLACE "${semicolon}" ";" text "${text}")
  string(REPLACE "${open_bracket}" "[" text "${text}")
  string(REPLACE "${close_bracket}" "]" text "${text}")
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(rows "// Made from ${CATALOG} by EnglishTextTable.cmake when the catalog changes: do not edit.\n")
set(context "")
set(source "")
foreach(element IN LISTS elements)
  if(element MATCHES "^<name>(.*)</name>$")
    decoded_literal("${CMAKE_MATCH_1}" context)
  elseif(element MATCHES "^<source>(.*)</source>$")
    decoded_literal("${CMAKE_MATCH_1}" source)
  elseif(element MATCHES "^<translation>${numerus_form}${numerus_form}[^<]*</translation>$")
    decoded_literal("${CMAKE_MATCH_1}" one)
    decoded_literal("${CMAKE_MATCH_2}" other)
    string(APPEND rows "{${context}, ${source}, ${one}, ${other}},\n")
  elseif(element MATCHES "^<translation>(.+)</translation>$")
    decoded_literal("${CMAKE_MATCH_1}" translation)
    string(APPEND rows "{${context}, ${source}, ${translation}, ${translation}},\n")
  endif()
endforeach()

file(WRITE "${OUTPUT}" "${rows}")
