# SPDX-License-Identifier: MIT
# The changelog, to which each version adds its entry on top, in Debian's
# format: installed gzipped where Debian keeps a native package's, and the
# source of the metainfo's release. Its latest entry must be this version's.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
if(NOT DPKG_PARSECHANGELOG)
    message(FATAL_ERROR "dpkg-parsechangelog is missing: it is in dpkg-dev, which scripts/install-deps installs")
endif()

# brulomka_changelog_field(VARIABLE CHANGELOG FIELD): FIELD of the latest
# entry in the file CHANGELOG.
function(brulomka_changelog_field variable changelog field)
    execute_process(COMMAND ${DPKG_PARSECHANGELOG} --file ${changelog} --show-field ${field}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${variable} ${value} PARENT_SCOPE)
endfunction()

block(PROPAGATE BRULOMKA_RELEASE_DATE)
    set(changelog ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    brulomka_changelog_field(released ${changelog} Version)
    if(NOT released STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "${changelog}: the latest entry is version ${released}, "
            "and the project's is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} on top")
    endif()
    # The day, in UTC, of the entry's time: what AppStream calls a release's date.
    brulomka_changelog_field(timestamp ${changelog} Timestamp)
    execute_process(COMMAND date --utc --date=@${timestamp} +%F
        OUTPUT_VARIABLE BRULOMKA_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)

    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E copy ${changelog} ${CMAKE_CURRENT_BINARY_DIR}/changelog
        COMMAND ${GZIP} -9nf ${CMAKE_CURRENT_BINARY_DIR}/changelog
        DEPENDS ${changelog}
        COMMENT "Compressing the changelog"
        VERBATIM)
    add_custom_target(brulomka_changelog ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${package_documents})
endblock()
