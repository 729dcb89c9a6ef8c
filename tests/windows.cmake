# The Windows build's tests: the platform-neutral suites, cross-built with
# MinGW-w64. The 64-bit ones run under Wine; the 32-bit ones are built and
# checked only, since these machines run no 32-bit Linux programs and so no
# 32-bit Wine.

# GoogleTest from Debian's source package, built with the cross compiler.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine.sh)
  # One Wine server serves every test, from the first to the last; it makes
  # the build's Wine folder on first use.
  set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
  add_test(NAME wine_prefix COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine_server.sh start)
  set_tests_properties(wine_prefix PROPERTIES ENVIRONMENT "WINEPREFIX=${wine_prefix}" FIXTURES_SETUP wine TIMEOUT 300)
  add_test(NAME wine_server_stop COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine_server.sh stop)
  set_tests_properties(wine_server_stop PROPERTIES ENVIRONMENT "WINEPREFIX=${wine_prefix}" FIXTURES_CLEANUP wine TIMEOUT 60)
endif()

function(listok_windows_test name)
  add_executable(${name} ${ARGN})
  listok_strict(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE gtest_main)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "WINEPREFIX=${wine_prefix}" FIXTURES_REQUIRED wine TIMEOUT 300)
  endif()
endfunction()

listok_windows_test(vcl_tests vcl/code_page_test.cpp vcl/code_page_tables_test.cpp vcl/form_parser_test.cpp)
target_link_libraries(vcl_tests PRIVATE listok_codepage listok_formdef)

listok_windows_test(engine_tests engine/normalize_line_breaks_test.cpp engine/text_store_test.cpp engine/undo_log_test.cpp)
target_link_libraries(engine_tests PRIVATE listok_engine)

listok_windows_test(files_tests vcl/win32/file_access_test.cpp)
target_link_libraries(files_tests PRIVATE listok_vcl)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # Saves on a full disk: a 64 KiB file system of the test's own (as root).
  add_test(NAME files_tests_small_disk
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/win32/with_small_disk.sh 65536
            ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine.sh $<TARGET_FILE:files_tests> --gtest_filter=SmallDisk.*)
  set_tests_properties(files_tests_small_disk PROPERTIES ENVIRONMENT "WINEPREFIX=${wine_prefix}"
    FIXTURES_REQUIRED wine TIMEOUT 300)
  # A save keeps the file's permission bits, read on the Linux side.
  add_test(NAME files_tests_save_keeps_mode
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/win32/save_keeps_mode.py
            ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine.sh $<TARGET_FILE:files_tests>)
  set_tests_properties(files_tests_save_keeps_mode PROPERTIES ENVIRONMENT "WINEPREFIX=${wine_prefix}"
    FIXTURES_REQUIRED wine TIMEOUT 300)
endif()

# The common dialogs: their pure rules, then the dialogs themselves, driven
# on the X display that Wine shows its windows on (DISPLAY, as ctest is run:
# `make test` runs it under xvfb-run).
listok_windows_test(dialog_rules_tests ui/win32/dialog_settings_test.cpp)
target_link_libraries(dialog_rules_tests PRIVATE listok_ui)
listok_windows_test(dialog_tests ui/win32/color_dialog_test.cpp ui/win32/dialog_modality_test.cpp
  ui/win32/dialog_placement_test.cpp ui/win32/file_dialogs_test.cpp ui/win32/font_dialog_test.cpp)
target_link_libraries(dialog_tests PRIVATE listok_ui)

# The text area and long operations over the system's windows, on the X
# display as the dialogs are.
listok_windows_test(memo_tests ui/win32/memo_text_test.cpp ui/win32/memo_appearance_test.cpp
  ui/win32/long_operation_test.cpp ui/win32/common_controls.rc)
target_link_libraries(memo_tests PRIVATE listok_ui)
set_source_files_properties(ui/win32/common_controls.rc PROPERTIES
  OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/app/win32/listok.manifest)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The text's bytes once more with windows-1251 as the ANSI code page, as
  # on a Russian system (Wine takes it from the locale's name).
  add_test(NAME memo_tests_cp1251 COMMAND memo_tests --gtest_filter=MemoText.*:AnsiInput.*)
  set_tests_properties(memo_tests_cp1251 PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 ENVIRONMENT
    "WINEPREFIX=${wine_prefix};LC_ALL=ru_RU.CP1251;LISTOK_TEST_ANSI_CODE_PAGE=1251")
endif()

# The menu bar and the toolbar: the pictures and the buttons' looks as
# plain pixels, then the windows themselves on the X display.
listok_windows_test(bar_tests ui/picture_catalog_test.cpp ui/win32/speed_button_face_test.cpp
  ui/win32/main_menu_test.cpp ui/win32/menu_in_form_test.cpp ui/win32/speed_button_test.cpp)
target_link_libraries(bar_tests PRIVATE listok_ui)

# The component core: a form's windows, layout, the close road and the
# message filters, with a form definition compiled in as the program's is.
listok_windows_test(window_core_tests vcl/win32/window_core_test.cpp vcl/win32/window_core_test.rc
  ui/shortcut_text_test.cpp)
target_link_libraries(window_core_tests PRIVATE listok_vcl)
set_source_files_properties(vcl/win32/window_core_test.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/vcl/win32/test_form.form)

# The application object's rules: the title and the error boxes' texts.
if(TARGET listok_app)
  listok_windows_test(app_tests app/win32/application_title_test.cpp)
  target_link_libraries(app_tests PRIVATE listok_app)

  # The program: a GUI program of the build's architecture that needs no
  # DLL but the system's own.
  add_test(NAME program_imports
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/win32/check_program.sh $<TARGET_FILE:listok>
            $<IF:$<EQUAL:${CMAKE_SIZEOF_VOID_P},8>,pei-x86-64,pei-i386>
            $<$<CONFIG:Release,MinSizeRel>:release>)

  # The program itself under Wine, on an X server of its own.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_test(NAME e2e_windows_program
      COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_program.py $<TARGET_FILE:listok> ${wine_prefix})
    # Alone, as the Linux end-to-end tests run: it waits on real windows, and
    # another Wine program busy beside it made it miss them.
    set_tests_properties(e2e_windows_program PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RUN_SERIAL TRUE)
  endif()
endif()

# Open and Save through the Windows text area.
if(TARGET listok_editor)
  listok_windows_test(text_file_tests editor/win32/text_file_test.cpp)
  target_link_libraries(text_file_tests PRIVATE listok_editor)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # Once more with windows-1251 as the ANSI code page.
    add_test(NAME text_file_tests_cp1251 COMMAND text_file_tests)
    set_tests_properties(text_file_tests_cp1251 PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 ENVIRONMENT
      "WINEPREFIX=${wine_prefix};LC_ALL=ru_RU.CP1251")
  endif()
endif()
