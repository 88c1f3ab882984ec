# The Debian package: `cpack -G DEB` in the build folder makes
# tallybrook_VERSION-RELEASE_ARCH.deb of whatever the install rules install, plus
# the files below that only a distribution wants (manual pages, AppStream
# metainfo, copyright, Debian changelog). Included from the top CMakeLists.txt
# after the programs, so that every install rule is known.
include(GNUInstallDirs)

set(tb_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(tb_packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(TB_PACKAGE_RELEASE 1 CACHE STRING "The Debian revision of the package")
set(TB_PACKAGE_MAINTAINER "Tallybrook maintainers <maintainers@users.noreply.c-seed-4ce297b4.example>"
    CACHE STRING "The package's Maintainer field")
set(tb_package_version ${PROJECT_VERSION}-${TB_PACKAGE_RELEASE})

# The changelog's newest entry and the metainfo's newest release must name the
# version being packaged, as the man pages' headings do (the package check
# refuses it otherwise).
file(STRINGS ${tb_packaging}/changelog tb_changelog_head LIMIT_COUNT 1)
if(NOT tb_changelog_head MATCHES "^tallybrook \\(${tb_package_version}\\) ")
  message(WARNING "packaging/changelog starts with \"${tb_changelog_head}\", not version ${tb_package_version}: "
                  "add an entry for it before making a package")
endif()
file(STRINGS ${tb_packaging}/org.tallybrook.Tallybrook.metainfo.xml tb_metainfo_release REGEX "<release " LIMIT_COUNT 1)
if(NOT tb_metainfo_release MATCHES "version=\"${PROJECT_VERSION}\"")
  message(WARNING "the metainfo's newest release is not ${PROJECT_VERSION}: add a <release> for it")
endif()

# Manual pages and the changelog go in compressed with gzip -9n, so that a
# rebuild gives the same bytes.
find_program(TB_GZIP gzip REQUIRED)
set(tb_compressed "")
function(tb_gzip source output)
  get_filename_component(name ${output} NAME)
  string(REGEX REPLACE "[.]gz$" "" plain ${tb_packaging_out}/${name})
  add_custom_command(OUTPUT ${tb_packaging_out}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${TB_GZIP} -9nf ${plain}
    DEPENDS ${source} VERBATIM)
  set(tb_compressed ${tb_compressed} ${tb_packaging_out}/${name} PARENT_SCOPE)
endfunction()

file(GLOB tb_man_pages CONFIGURE_DEPENDS ${tb_packaging}/man/*.1)
foreach(page IN LISTS tb_man_pages)
  get_filename_component(name ${page} NAME)
  tb_gzip(${page} ${name}.gz)
  install(FILES ${tb_packaging_out}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
tb_gzip(${tb_packaging}/changelog changelog.Debian.gz)
add_custom_target(tb_packaging_files ALL DEPENDS ${tb_compressed})

set(tb_docdir ${CMAKE_INSTALL_DATADIR}/doc/tallybrook)
install(FILES ${tb_packaging_out}/changelog.Debian.gz ${tb_packaging}/copyright
              ${PROJECT_SOURCE_DIR}/docs/skins.md DESTINATION ${tb_docdir})
install(FILES ${tb_packaging}/org.tallybrook.Tallybrook.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallybrook)
set(CPACK_PACKAGE_VENDOR "The Tallybrook developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TB_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinnable calculator with converters and statistics")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Tallybrook is a skinnable desktop calculator. One small window offers seven
modes: Simple and Engineering calculators with simple, algebraic or RPN logic
(programmer bases and word sizes, scientific and hyperbolic functions),
Statistics with regressions and plots, a unit converter over 27 categories, a
currency converter, a mortgage calculator and a tip calculator.

Around them stand ten memories, a library of physical constants, a tape of
recent calculations, undo, copy and paste, and skins that change the whole look
of the window. It speaks Chinese or English, and screen readers see its keys
and read-outs. tallybrook-skin lists, installs, unpacks and builds skins;
tallybrook-keys runs the calculator core from scripts.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TB_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TB_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries; what they load at run time does not
# show there: the CJK font every text is drawn with, Qt's platform plugins
# (without them the window cannot open) and Qt's own translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStaging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageWithoutLdconfig.cmake)
include(CPack)
