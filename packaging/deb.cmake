# The Debian package: make deb, or cpack -G DEB in the build folder, writes
# glowtype_VERSION_ARCH.deb from the install rules, with /usr as prefix.
# Its Depends come from the installed programs (dpkg-shlibdeps), not from
# the build's package list, so a sign gets the run-time libraries only.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glowtype)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install runs with prefix /usr into a staging DESTDIR, so that what the
# install writes into files (the unit's ExecStart) names /usr, not the
# staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Glowtype maintainers <maintainers@users.noreply.c-seed-8bb50b84.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "big-text messages shown like an electronic sign")
# CPack puts the summary first and indents each line of this by one space.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Glowtype makes pages of large text lines in stroke fonts, with pauses,
wipes and fades, on a 640x480 16-colour screen, and plays them as a show.
In sign mode it runs a screen unattended as a systemd user service: the
saved show, a schedule, a status file, restarted when it ends or hangs.
Also a simulated machine for scripts (glowtype-sim), films and GIFs of the
sign (glowtype-export) and a web page to run the sign (glowtype-web).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sign's display (cage with Xwayland, and the seat it needs without a
# desktop), and the television's power over HDMI.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cage, polkitd, xwayland, cec-utils")
# The window manager of the X session recipe, the tools of the other
# ways to switch the display (DDC/CI, wlroots outputs, X11 DPMS), and what
# a fleet's rsync round runs on the hub and on each sign.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "matchbox-window-manager, ddcutil, wlr-randr, x11-xserver-utils, rsync")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
