# Who publishes a build, and the licence's copyright line: what the .deb, the Windows version
# resource, the installer and the MSI say of their origin. Publisher and maintainer are settings of
# the release (quelmar.sh release passes $QUELMAR_PUBLISHER and $QUELMAR_MAINTAINER); the defaults
# are placeholders in the reserved .invalid domain, so that no build sends mail to a stranger.
include_guard(GLOBAL)

set(QUELMAR_PUBLISHER "Unset Publisher (quelmar.invalid)" CACHE STRING
    "Who publishes this build: the Windows files' company and publisher, the .deb's vendor")
set(QUELMAR_MAINTAINER "Unset Publisher <unset@quelmar.invalid>" CACHE STRING
    "The .deb's maintainer, Name <address>")

# "Copyright (c) 2026 Quelmar developers"; cached, so that make_windows_packages.sh reads it from
# the build folder as it reads the publisher.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
set(QUELMAR_COPYRIGHT "${copyright}" CACHE INTERNAL "The licence's copyright line")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
