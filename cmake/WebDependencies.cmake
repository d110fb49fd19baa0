# The browser build's libraries: SDL2, Bullet and SQLite as tools/web/deps.sh built them for
# WebAssembly under REDOUBT_WEB_PREFIX, the header-only ones from the machine's packages, and
# WebGL 2 from emscripten. The targets carry the native build's names so the engine links the same.
set(REDOUBT_WEB_PREFIX "$ENV{HOME}/.cache/redoubt-web/prefix" CACHE PATH "Where tools/web/deps.sh installed the libraries")
set(p ${REDOUBT_WEB_PREFIX})
if(NOT EXISTS ${p}/lib/libSDL2.a OR NOT EXISTS ${p}/lib/libsqlite3.a OR NOT EXISTS ${p}/lib/libBulletDynamics.a)
  message(FATAL_ERROR "No web libraries in ${p}: run tools/web/deps.sh first")
endif()
# Not an imported target: its folder must come before emscripten's own SDL headers.
add_library(redoubt_web_sdl2 INTERFACE)
target_include_directories(redoubt_web_sdl2 INTERFACE ${p}/include/SDL2)
target_link_libraries(redoubt_web_sdl2 INTERFACE ${p}/lib/libSDL2.a)
add_library(SDL2::SDL2 ALIAS redoubt_web_sdl2)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${p}/include
                      INTERFACE_LINK_LIBRARIES ${p}/lib/libsqlite3.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${p}/include)
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${p}/include/stb
                      INTERFACE_LINK_LIBRARIES ${p}/lib/libstb.a)
add_library(OpenGL::OpenGL INTERFACE IMPORTED)
set_target_properties(OpenGL::OpenGL PROPERTIES INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
add_library(Threads::Threads INTERFACE IMPORTED)
set(BULLET_INCLUDE_DIRS ${p}/include/bullet)
set(BULLET_LIBRARIES ${p}/lib/libBulletDynamics.a ${p}/lib/libBulletCollision.a ${p}/lib/libLinearMath.a)
# The code reports bad content by exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
