# Runs the layer check (cmake/check_layers.cmake) on the small src/ trees under cases/, against the
# layers this build declares: a tree that keeps every rule passes, and each include against the
# order, however it is spelt, fails the check with the rule named.
#   cmake -DORVA_CHECKER=<check_layers.cmake> -DORVA_CASES=<cases folder>
#         -DORVA_LAYERS_DECLARED=<declaration file> -P layer_check_test.cmake
cmake_minimum_required(VERSION 3.25)

# case | what the check must say ("" for a tree it must pass); a case named twice must say both. A
# case with a layers_declared.cmake of its own is checked against that declaration instead.
set(cases
  "kept|"
  "own_declaration|src/base/files.h: \"top/window.h\": base may include only base"
  "own_declaration|src/top/window.h: \"loose/notes.h\": top may include only top and base"
  "upward|src/platform/files.h: \"store/paths.h\": platform may include only platform"
  "upward_spelt_otherwise|src/platform/angled.h: <store/paths.h>: platform may include only platform"
  "upward_spelt_otherwise|src/platform/beside.h: \"../store/paths.h\" (src/store/paths.h): platform may include only platform"
  "upward_spelt_otherwise|src/platform/roundabout.h: \"platform/../store/paths.h\" (src/store/paths.h): platform may include only platform"
  "upward_spelt_otherwise|src/platform/deeper/nested.h: \"../../store/paths.h\" (src/store/paths.h): platform may include only platform"
  "sideways|src/history/history_screen.cpp: \"ledger/ledger_screen.h\": history may include only history, store, screen and platform"
  "store_includes_subsystem|src/store/handovers.h: \"menu/main_menu.h\": store may include only store, screen and platform"
  "app_includes_gui|src/app/orva_app.cpp: \"gui/front_end.h\": app may include only app, menu, history, ledger, lists, settings, calendar, analysis, import, mail, keypad, store, screen and platform"
  "qt_outside_gui|src/store/settings.cpp: <QString> (Qt): store may include only store, screen and platform"
  "qt_outside_gui|src/store/settings.h: \"QtCore/QString\" (Qt): store may include only store, screen and platform")

set(failures "")
foreach(entry IN LISTS cases)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} name)
  math(EXPR rest "${bar} + 1")
  string(SUBSTRING "${entry}" ${rest} -1 expected)
  set(declared "${ORVA_LAYERS_DECLARED}")
  if(EXISTS "${ORVA_CASES}/${name}/layers_declared.cmake")
    set(declared "${ORVA_CASES}/${name}/layers_declared.cmake")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DORVA_SRC=${ORVA_CASES}/${name}/src
                          -DORVA_LAYERS_DECLARED=${declared} -P ${ORVA_CHECKER}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The message's lines are wrapped by cmake: joined again before the text is looked for.
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      string(APPEND failures "\n${name}: refused a tree that keeps the rules: ${said}")
    endif()
  else()
    string(FIND "${said}" "${expected}" at)
    if(status EQUAL 0)
      string(APPEND failures "\n${name}: passed an include against the order")
    elseif(at EQUAL -1)
      string(APPEND failures "\n${name}: did not say \"${expected}\": ${said}")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "The layer check failed its cases:${failures}")
endif()
