# The real program in a real X server (Xvfb), driven by xdotool as a user
# would. Both tools come from scripts/install-deps.
if(TARGET minipas)
    add_test(NAME endtoend
        COMMAND xvfb-run -a -s "-screen 0 1024x768x24"
                sh ${CMAKE_CURRENT_SOURCE_DIR}/endtoend.sh $<TARGET_FILE:minipas>)
    set_tests_properties(endtoend PROPERTIES TIMEOUT 120)
endif()
