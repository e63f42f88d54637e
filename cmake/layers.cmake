# qingsuo_layer(NAME FOLDER folder [EXECUTABLE] [EXCEPT subfolder...] [LOWER target...]
#               [LINKS item...] [PRIVATE item...] [SYSTEM_INCLUDES dir...])
#
# One library (or, with EXECUTABLE, the program) per layer, all declared the same way:
# - its sources are src/FOLDER/**/*.cpp, picked up as they are added, less the EXCEPT
#   subfolders (backends that are libraries of their own);
# - LOWER names the libraries of the layers it may use; they are linked publicly;
# - LINKS names other libraries its headers need (linked publicly), PRIVATE what only its
#   own code links (system libraries of a backend), SYSTEM_INCLUDES the include folders of
#   third-party headers its own code reads (as SYSTEM, so our warnings stay ours);
# - its include view holds its own folder alone: build/include/NAME/FOLDER is a link to
#   src/FOLDER. A library sees its own view and those of the libraries below it, so an
#   #include of a folder above it does not compile. (Subfolders that are libraries of their
#   own, such as automation/x11, stay visible through their parent's view; the house.includes
#   test guards those.)
# - the project's warnings (cmake/warnings.cmake).
function(qingsuo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EXECUTABLE" "FOLDER" "EXCEPT;LOWER;LINKS;PRIVATE;SYSTEM_INCLUDES")
  if(NOT arg_FOLDER OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qingsuo_layer(${name}): FOLDER is required; unknown: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(folder ${PROJECT_SOURCE_DIR}/src/${arg_FOLDER})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(except IN LISTS arg_EXCEPT)
    foreach(source IN LISTS sources)
      string(FIND "${source}" "${folder}/${except}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM sources "${source}")
      endif()
    endforeach()
  endforeach()

  set(view ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${view}/${arg_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${folder} ${view}/${arg_FOLDER} SYMBOLIC)

  if(arg_EXECUTABLE)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${view})
    target_link_libraries(${name} PRIVATE ${arg_LOWER} ${arg_LINKS} ${arg_PRIVATE})
  else()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC ${arg_LOWER} ${arg_LINKS} PRIVATE ${arg_PRIVATE})
  endif()
  if(arg_SYSTEM_INCLUDES)
    target_include_directories(${name} SYSTEM PRIVATE ${arg_SYSTEM_INCLUDES})
  endif()
  qingsuo_warnings(${name})
endfunction()
