# Builds the generated art and sound into ${MEADRUN_GENERATED_ASSETS}.
# artgen draws the atlases, images and bitmap fonts from the recipes in art/;
# soundgen synthesises WAV files from sounds/sounds.json, which lame turns
# into MP3. Each step reruns only when its tool or its inputs change.

set(gen "${MEADRUN_GENERATED_ASSETS}")
set(art_dir "${CMAKE_CURRENT_SOURCE_DIR}/art")
set(sound_recipes "${CMAKE_CURRENT_SOURCE_DIR}/sounds/sounds.json")
set(noto_dir "/usr/share/fonts/truetype/noto")

# The generators run at build time: optimise them even in debug builds, and
# keep the leak checker quiet about SDL's process-lifetime allocations.
foreach(tool artgen soundgen)
  target_compile_options(${tool} PRIVATE -O2)
  target_link_libraries(${tool} PRIVATE nlohmann_json::nlohmann_json)
endforeach()
set(run_tool "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0)

# The "name" of every entry of the list `key` in a recipe file, so the build
# knows what a generator writes; the build reconfigures when the file changes.
function(recipe_names recipe key out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${recipe}")
  file(READ "${recipe}" doc)
  string(JSON count ERROR_VARIABLE json_error LENGTH "${doc}" ${key})
  if(json_error)
    message(FATAL_ERROR "${recipe}: ${json_error}")
  endif()
  set(names)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${doc}" ${key} ${i} name)
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# --- art ------------------------------------------------------------------
file(GLOB art_recipes CONFIGURE_DEPENDS "${art_dir}/*.json")
set(art_outputs "${gen}/frames-index.json")
foreach(atlas fruit effect ui other1)
  list(APPEND art_outputs "${gen}/${atlas}.png" "${gen}/${atlas}.json")
endforeach()
foreach(font Fruit_shu_Font Font_theme_ex)
  list(APPEND art_outputs "${gen}/${font}.png" "${gen}/${font}.json")
endforeach()
# Whole images are named in images.json and its parts images-*.json.
file(GLOB image_recipes CONFIGURE_DEPENDS "${art_dir}/images-*.json")
list(SORT image_recipes)
foreach(recipe IN ITEMS "${art_dir}/images.json" ${image_recipes})
  recipe_names("${recipe}" images image_names)
  foreach(image_name IN LISTS image_names)
    list(APPEND art_outputs "${gen}/${image_name}")
  endforeach()
endforeach()

add_custom_command(
  OUTPUT ${art_outputs}
  COMMAND ${run_tool} $<TARGET_FILE:artgen>
          --art "${art_dir}" --out "${gen}"
          --font "emoji=${noto_dir}/NotoColorEmoji.ttf"
          --font "bold=${noto_dir}/NotoSans-Bold.ttf"
          --font "regular=${noto_dir}/NotoSans-Regular.ttf"
          --font "display=${noto_dir}/NotoSansDisplay-Bold.ttf"
  DEPENDS artgen ${art_recipes}
  COMMENT "Drawing atlases, images and bitmap fonts"
  VERBATIM)

# --- sound ----------------------------------------------------------------
find_program(MEADRUN_LAME lame)
if(NOT MEADRUN_LAME)
  message(FATAL_ERROR "lame (the MP3 encoder) is missing; run scripts/install-deps.sh")
endif()
recipe_names("${sound_recipes}" sounds sound_names)
set(wav_outputs)
set(mp3_outputs)
foreach(sound_name IN LISTS sound_names)
  list(APPEND wav_outputs "${gen}/wav/${sound_name}.wav")
endforeach()
add_custom_command(
  OUTPUT ${wav_outputs}
  COMMAND ${run_tool} $<TARGET_FILE:soundgen> --recipes "${sound_recipes}" --out "${gen}/wav"
  DEPENDS soundgen "${sound_recipes}"
  COMMENT "Synthesising sounds"
  VERBATIM)
foreach(wav IN LISTS wav_outputs)
  get_filename_component(sound_name "${wav}" NAME_WE)
  set(mp3 "${gen}/${sound_name}.mp3")
  # Mono at a modest bit rate. The LAME tag stays: it records the encoder delay
  # and padding, which the decoder needs to loop music without a gap.
  add_custom_command(
    OUTPUT "${mp3}"
    COMMAND "${MEADRUN_LAME}" --quiet --noreplaygain -m m -b 96 "${wav}" "${mp3}"
    DEPENDS "${wav}"
    VERBATIM)
  list(APPEND mp3_outputs "${mp3}")
endforeach()

# Where the generators live, for the asset tests that run them on bad input.
file(GENERATE OUTPUT "${gen}/generators.json" CONTENT
"{\"artgen\": \"$<TARGET_FILE:artgen>\", \"soundgen\": \"$<TARGET_FILE:soundgen>\", \"art\": \"${art_dir}\", \"sounds\": \"${sound_recipes}\", \"noto\": \"${noto_dir}\"}\n")

add_custom_target(meadrun_generated_assets DEPENDS ${art_outputs} ${mp3_outputs})
add_dependencies(meadrun_assets meadrun_generated_assets)
