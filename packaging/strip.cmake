# SPDX-License-Identifier: MIT
# A stripped install (`cmake --install --strip`, and so CPack's) takes from
# the programs what Debian's dh_strip takes from its packages' programs: the
# symbols, as CMake's strip does after installing each, and the .comment and
# .note sections it leaves, which name the compilers and nothing at run time
# reads. Included after the programs' install rules, so it runs after them.
foreach(program brulomka brulomka-render)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(
                COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${program}>\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endforeach()
