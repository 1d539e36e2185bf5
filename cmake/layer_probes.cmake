# Tests that the walls between the libraries hold: each probe is one source
# file that includes one header, compiled as a library that links one target.
# An include across an arrow the build does not declare must fail to compile;
# the controls, includes the arrows allow, must compile (so a failure means the
# wall, not a broken probe).
function(sniper_layer_probe name target header expectation)
  if(NOT TARGET ${target})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/layer_probes/${name}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  add_library(layer_probe_${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(layer_probe_${name} PRIVATE ${target})
  set(test LayerWall.${name})
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${name})
  # One build of the tree at a time.
  set_tests_properties(${test} PROPERTIES RESOURCE_LOCK build_tree)
  if(expectation STREQUAL "refused")
    set_tests_properties(${test} PROPERTIES WILL_FAIL TRUE)
  endif()
endfunction()

sniper_layer_probe(PhysicsCannotReachUi sniper_engine_physics platform/engine/ui/ui_widgets.h refused)
sniper_layer_probe(IoCannotReachSceneObjects sniper_engine_io platform/engine/objects/runtime.h refused)
sniper_layer_probe(KitsCannotReachTheGame sniper_kits core/game_manager.h refused)
sniper_layer_probe(TheGameCannotReachTheWindow sniper_game frontend/window.h refused)
sniper_layer_probe(TheWindowCannotReachTheGame sniper_frontend core/game_manager.h refused)
sniper_layer_probe(ThePhysicsBackEndStaysInside sniper_game platform/engine/physics/physics_bullet.h refused)
sniper_layer_probe(TheGameReachesTheEngineUi sniper_game platform/engine/ui/ui_widgets.h allowed)
sniper_layer_probe(PhysicsReachesSceneObjects sniper_engine_physics platform/engine/objects/runtime.h allowed)
