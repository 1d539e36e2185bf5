# sniper_library(NAME FOLDERS dir... [DEPS lib...] [EXTERNAL target...]
#                [PRIVATE_HEADERS file.h...])
#
# One layer or facility group as a static library made of every .cpp in its
# folders. Its users see only its own headers and those of the libraries it
# links publicly: each library stages its headers, by their repository path,
# in an include folder of its own under the build tree (symbolic links to the
# sources), and nothing exports the repository root. So an include across an
# arrow the build does not declare fails to compile, naming the header.
# PRIVATE_HEADERS are seen only by the library's own sources.
function(sniper_library name)
  cmake_parse_arguments(L "" "" "FOLDERS;DEPS;EXTERNAL;PRIVATE_HEADERS" ${ARGN})
  set(public_stage ${CMAKE_BINARY_DIR}/include/${name})
  set(private_stage ${CMAKE_BINARY_DIR}/include-private/${name})
  file(REMOVE_RECURSE ${public_stage} ${private_stage})
  set(sources)
  foreach(dir ${L_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    foreach(header ${headers})
      get_filename_component(file ${header} NAME)
      file(MAKE_DIRECTORY ${private_stage}/${dir})
      file(CREATE_LINK ${header} ${private_stage}/${dir}/${file} SYMBOLIC)
      if(NOT file IN_LIST L_PRIVATE_HEADERS)
        file(MAKE_DIRECTORY ${public_stage}/${dir})
        file(CREATE_LINK ${header} ${public_stage}/${dir}/${file} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  file(MAKE_DIRECTORY ${public_stage})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${public_stage}> PRIVATE ${private_stage})
    target_link_libraries(${name} PUBLIC ${L_DEPS} ${L_EXTERNAL})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${public_stage}>)
    target_link_libraries(${name} INTERFACE ${L_DEPS} ${L_EXTERNAL})
  endif()
  set_property(GLOBAL APPEND PROPERTY SNIPER_LIBRARIES ${name})
endfunction()
