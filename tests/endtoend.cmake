# The real program in a real X server (Xvfb), driven by xdotool as a user
# would; Xvfb, openbox, xdotool and xmodmap come from scripts/install-deps.
# -noreset: the server keeps its keyboard and takes clients when its last
# client has left (else it resets meanwhile, and a program started then
# cannot open the display).
if(TARGET minipas)
    add_test(NAME endtoend
        COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset"
                sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend.sh $<TARGET_FILE:minipas>)
    set_tests_properties(endtoend PROPERTIES TIMEOUT 120)
    add_test(NAME endtoend_save COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_save.sh $<TARGET_FILE:minipas> $<TARGET_FILE:minipas-batch> ${CMAKE_CURRENT_SOURCE_DIR}/examples/lum.pas)
    set_tests_properties(endtoend_save PROPERTIES TIMEOUT 120)
    add_test(NAME endtoend_save_limit
        COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_save_limit.sh $<TARGET_FILE:minipas>)
    set_tests_properties(endtoend_save_limit PROPERTIES TIMEOUT 120)
    add_test(NAME endtoend_file
        COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_file.sh $<TARGET_FILE:minipas>)
    set_tests_properties(endtoend_file PROPERTIES TIMEOUT 120)
    add_test(NAME endtoend_pipe
        COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_pipe.sh $<TARGET_FILE:minipas>)
    set_tests_properties(endtoend_pipe PROPERTIES TIMEOUT 120)
    add_test(NAME endtoend_tree
        COMMAND xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_tree.sh $<TARGET_FILE:minipas>)
    set_tests_properties(endtoend_tree PROPERTIES TIMEOUT 120)
    # The run window beside the main one: on its right on a wide screen,
    # below it on a narrow screen tall enough (the main window opens in the
    # middle of the screen: 1,500 pixels leave room below it).
    add_test(NAME endtoend_run_right
        COMMAND xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_run.sh $<TARGET_FILE:minipas> right)
    add_test(NAME endtoend_run_below
        COMMAND xvfb-run -a -s "-screen 0 800x1500x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_run.sh $<TARGET_FILE:minipas> below)
    # 1024x768 leaves room for neither: a panel inside the main window.
    add_test(NAME endtoend_run_panel
        COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_run.sh $<TARGET_FILE:minipas> panel)
    add_test(NAME endtoend_open
        COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_open.sh $<TARGET_FILE:minipas>)
    set_tests_properties(endtoend_run_right endtoend_run_below endtoend_run_panel endtoend_open PROPERTIES TIMEOUT 180)
    # A student by the keyboard alone, and what assistive tools read: these
    # look through AT-SPI, on a session bus of their own (endtoend_atspi.sh).
    # session: a long F10 cancelled from its progress window, and the panes
    # live with the run panel open.
    foreach(name keyboard altkey access session)
        add_test(NAME endtoend_${name}
            COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset"
                    dbus-run-session -- sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_${name}.sh $<TARGET_FILE:minipas>)
    endforeach()
    # The run panel's columns where the screen has no room for its window:
    # 1024x768, and 2560x1600 at scale 2.
    add_test(NAME endtoend_columns
        COMMAND xvfb-run -a -s "-screen 0 1024x768x24 -noreset"
                dbus-run-session -- sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_columns.sh $<TARGET_FILE:minipas>)
    add_test(NAME endtoend_columns_scale2
        COMMAND xvfb-run -a -s "-screen 0 2560x1600x24 -noreset"
                dbus-run-session -- sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_columns.sh $<TARGET_FILE:minipas>)
    set_tests_properties(endtoend_columns_scale2 PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=2")
    set_tests_properties(endtoend_keyboard endtoend_altkey endtoend_access endtoend_session endtoend_columns
        endtoend_columns_scale2 PROPERTIES TIMEOUT 600 LABELS load)
    # 700,000 lines, 4.9 MB: before the fix the window stayed busy for minutes after F10.
    add_test(NAME endtoend_idle
        COMMAND xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend_idle.sh $<TARGET_FILE:minipas> 700000)
    set_tests_properties(endtoend_idle PROPERTIES TIMEOUT 600)
    # All of them wait on a real X server and a window manager: scripts/test
    # runs them again with both cores kept busy.
    set_tests_properties(endtoend endtoend_save endtoend_save_limit endtoend_file endtoend_pipe endtoend_tree endtoend_run_right
        endtoend_run_below endtoend_run_panel endtoend_open endtoend_idle PROPERTIES LABELS load)
endif()
