# The outside libraries of the web build, as targets named like the desktop's
# pkg-config ones, so the layers link the same names on both. They come from
# STEELSTRIDE_WEB_DEPS, the prefix scripts/web.sh installs SDL2, Bullet and
# Recast/Detour into (built from Debian's sources with emscripten), with the
# header-only libraries (glm, nlohmann-json, stb) linked in beside them.
set(STEELSTRIDE_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web")
if(NOT IS_DIRECTORY "${STEELSTRIDE_WEB_DEPS}/include")
  message(FATAL_ERROR "STEELSTRIDE_WEB_DEPS ('${STEELSTRIDE_WEB_DEPS}') holds no libraries: "
    "build them with scripts/web.sh")
endif()
set(web_inc ${STEELSTRIDE_WEB_DEPS}/include)
set(web_lib ${STEELSTRIDE_WEB_DEPS}/lib)
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath Recast Detour DetourCrowd)
  if(NOT EXISTS ${web_lib}/lib${lib}.a)
    message(FATAL_ERROR "${web_lib}/lib${lib}.a is missing: rebuild with scripts/web.sh")
  endif()
endforeach()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${web_inc}/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${web_lib}/libSDL2.a)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${web_inc}/bullet)
# Dynamics needs collision needs the maths: in that order for the linker.
target_link_libraries(PkgConfig::BULLET INTERFACE ${web_lib}/libBulletDynamics.a
  ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)

# WebGL 2 comes with emscripten: no loader to link.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_inc})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_inc})

set(RECAST_LIB ${web_lib}/libRecast.a)
set(DETOUR_LIB ${web_lib}/libDetour.a)
set(DETOUR_CROWD_LIB ${web_lib}/libDetourCrowd.a)
set(RECAST_INCLUDE_DIR ${web_inc}/recastnavigation)
set(STB_INCLUDE_DIR ${web_inc}/stb)

# The content loader catches the JSON reader's exceptions: emscripten turns
# catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its standard library keeps the coroutine types under std::experimental
# (engine/time/coroutine.h), which its compiler warns of at every routine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
