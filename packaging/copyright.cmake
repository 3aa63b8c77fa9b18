# SPDX-License-Identifier: MIT
# The package's copyright file, in Debian's machine-readable format, made
# from LICENSE so that the two cannot say different things: LICENSE's holder
# and year, and its text as the continuation lines of the License field (one
# space in front, a lone dot for an empty line).
block()
    set(licence ${PROJECT_SOURCE_DIR}/LICENSE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence})
    file(READ ${licence} text)
    if(NOT text MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
        message(FATAL_ERROR "${licence} is not the MIT licence with one copyright line")
    endif()
    set(BRULOMKA_COPYRIGHT ${CMAKE_MATCH_1})
    string(REPLACE "\n\n" "\n.\n" BRULOMKA_LICENSE_TEXT " ${CMAKE_MATCH_2}")
    string(REPLACE "\n" "\n " BRULOMKA_LICENSE_TEXT "${BRULOMKA_LICENSE_TEXT}")
    configure_file(copyright.in copyright @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${package_documents})
endblock()
