# The browser build's libraries, as scripts/web-deps builds them with emcc
# into SNIPER_WEB_DEPS: the same targets the desktop build finds on the machine.
set(SNIPER_WEB_DEPS "" CACHE PATH "Where scripts/web-deps put the browser build's libraries")
if(NOT EXISTS "${SNIPER_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "SNIPER_WEB_DEPS (${SNIPER_WEB_DEPS}) holds no libraries: build them with scripts/web-deps, or use scripts/web")
endif()
set(web_include ${SNIPER_WEB_DEPS}/include)
set(web_lib ${SNIPER_WEB_DEPS}/lib)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
# No threads: nothing in the browser build starts one.
add_library(Threads::Threads INTERFACE IMPORTED)

set(BULLET_INCLUDE_DIRS ${web_include}/bullet)
set(BULLET_LIBRARIES ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)

add_library(meshoptimizer::meshoptimizer INTERFACE IMPORTED)
target_include_directories(meshoptimizer::meshoptimizer SYSTEM INTERFACE ${web_include})
target_link_libraries(meshoptimizer::meshoptimizer INTERFACE ${web_lib}/libmeshoptimizer.a)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${web_include}/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${web_lib}/libSDL2.a)
add_library(sniper_web_stb INTERFACE IMPORTED)
target_include_directories(sniper_web_stb SYSTEM INTERFACE ${web_include}/stb)
target_link_libraries(sniper_web_stb INTERFACE ${web_lib}/libstb.a)

# The game reports bad content and data files by exceptions: the browser
# build catches them as the desktop does.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
# A routine hands over to the next by a tail call (symmetric transfer).
add_compile_options(-mtail-call)
# The toolchain's coroutines are only the experimental ones, and the page
# glue's inline JavaScript names its arguments $0, $1...
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
