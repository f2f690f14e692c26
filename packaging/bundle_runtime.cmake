# Install step of the package: copies the Qt plug-ins the program loads into plugins/ and every
# shared library the executable and those plug-ins need into lib/, except the system's own.
#   ERP_QT_PLUGINS  Qt's plug-in folder
#   ERP_PLUGINS     plug-in files or whole plug-in folders, relative to it
#
# The system's own, never copied:
# - glibc and the compiler's runtime (libstdc++, libgcc_s): every Debian system has them, and a
#   copy older than the system's breaks the system libraries that load into the process too
#   (GL drivers, input methods), which ask for the newer one. The package needs the glibc of the
#   system it is built on anyway, so the system's libstdc++ is at least as new as the build's.
# - X11 and xcb, GL, fontconfig and freetype: the display and font stack belongs to the
#   machine (its drivers and its font configuration), and so does everything they depend on.
# The xcb-util helpers are copied all the same: they come in small packages of their own that
# a desktop without other Qt programs may lack.
cmake_policy(VERSION 3.25)

set(system_libraries
    "^(ld-linux.*|libc|libm|libmvec|libdl|libpthread|librt|libresolv|libutil|libanl)\\.so"
    "^(libstdc\\+\\+|libgcc_s)\\.so"
    "^lib(X11|X11-xcb|Xau|Xdmcp|Xext|Xrender|Xi|Xfixes|Xrandr|Xcursor|Xinerama|SM|ICE)\\.so"
    "^libxcb(-[a-z0-9-]+)?\\.so" "^libxkbcommon(-x11)?\\.so"
    "^lib(GL|GLX|GLdispatch|EGL|OpenGL|GLESv2|gbm|drm|wayland-[a-z]+)\\.so"
    "^lib(fontconfig|freetype)\\.so")
set(copied_anyway "^libxcb-(icccm|image|keysyms|render-util|util|cursor)\\.so")

function(is_system path out)
    get_filename_component(name "${path}" NAME)
    set(result FALSE)
    foreach(pattern IN LISTS system_libraries)
        if(name MATCHES "${pattern}" AND NOT name MATCHES "${copied_anyway}")
            set(result TRUE)
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(executable "${root}/velkordin-erp")
if(NOT EXISTS "${executable}")
    message(FATAL_ERROR "bundle: ${executable} is not installed")
endif()

# The plug-ins, folder by folder as Qt looks them up.
set(plugins)
foreach(entry IN LISTS ERP_PLUGINS)
    set(source "${ERP_QT_PLUGINS}/${entry}")
    if(IS_DIRECTORY "${source}")
        file(GLOB files "${source}/*.so")
        set(group "${entry}")
    elseif(EXISTS "${source}")
        set(files "${source}")
        get_filename_component(group "${entry}" DIRECTORY)
    else()
        message(FATAL_ERROR "bundle: Qt plug-in ${source} not found")
    endif()
    foreach(file IN LISTS files)
        get_filename_component(name "${file}" NAME)
        file(INSTALL "${file}" DESTINATION "${root}/plugins/${group}")
        list(APPEND plugins "${root}/plugins/${group}/${name}")
    endforeach()
endforeach()

# Everything the executable and the plug-ins load, then what the system's own libraries load
# in turn: the latter belongs to the system too.
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${executable}"
    MODULES ${plugins}
    RESOLVED_DEPENDENCIES_VAR needed
    UNRESOLVED_DEPENDENCIES_VAR unresolved)
if(unresolved)
    message(FATAL_ERROR "bundle: libraries not found on this machine: ${unresolved}")
endif()
set(system)
foreach(path IN LISTS needed)
    is_system("${path}" system_library)
    if(system_library)
        list(APPEND system "${path}")
    endif()
endforeach()
set(system_needs)
if(system)
    file(GET_RUNTIME_DEPENDENCIES LIBRARIES ${system} RESOLVED_DEPENDENCIES_VAR system_needs)
endif()
set(system_names)
foreach(path IN LISTS system system_needs)
    get_filename_component(name "${path}" NAME)
    list(APPEND system_names "${name}")
endforeach()

# Copied under the name the loader asks for (the soname), the links resolved.
set(copied)
foreach(path IN LISTS needed)
    get_filename_component(name "${path}" NAME)
    if(name IN_LIST system_names OR name IN_LIST copied)
        continue()
    endif()
    file(REAL_PATH "${path}" real)
    file(MAKE_DIRECTORY "${root}/lib")
    file(COPY_FILE "${real}" "${root}/lib/${name}" ONLY_IF_DIFFERENT)
    list(APPEND copied "${name}")
endforeach()
list(SORT copied)
list(JOIN copied " " copied_text)
message(STATUS "bundle: ${root}/lib: ${copied_text}")
