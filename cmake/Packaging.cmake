# The Debian package: cpack -G DEB in a build folder makes it. The
# libraries it needs are read off the binaries (dpkg-shlibdeps); the few
# programs it starts (xdg-open, lp) are named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pellwick maintainers <maintainers@pellwick.invalid>")
set(CPACK_PACKAGE_VENDOR "Pellwick")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "follow stocks by ticker: quotes, headlines and news")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Pellwick keeps a list of ticker symbols, downloads each ticker's quote
page, reads the headlines and a quotes table from the stored pages, and
keeps the articles of the headlines you pick. A portfolio of holdings is
kept in a password-encrypted file. The same downloads and tables run
from scripts and cron jobs through the pellwick command.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened when the first download starts, and libxml2 when the
# search index first reads an article, so shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libxml2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, cups-client")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The menu entry's Exec line is written at install time from the prefix;
# with DESTDIR the prefix is the package's own, not the staging folder's.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
