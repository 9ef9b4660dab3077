# The Debian package, made by CPack from the install rules (scripts/package). Its
# dependencies are computed from the libraries the program links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tolvi developers")
set(CPACK_PACKAGE_CONTACT "The Tolvi developers <tolvi@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep the family's home blood-pressure readings")
# Lines of the long description stay within 72 columns (Debian's limit is 80), a Japanese
# character taking two.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Tolvi (カルナリオ) keeps home blood-pressure readings for a family:\n"
  "for each person, day and morning or evening the systolic and\n"
  "diastolic pressure, the pulse and a comment. It shows them newest\n"
  "first with five-reading moving averages, draws a printable chart and\n"
  "exchanges readings as CSV in Shift_JIS.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TOLVI_AUTHOR_URL}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Japanese fonts the windows ask for are data, not linked libraries.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n")

include(CPack)
