# Every raster icon is drawn from one SVG at build time, so the pictures cannot drift apart.
# rsvg-convert writes 8-bit RGBA and no time stamp.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# svg_to_png(SVG SIZE OUTPUT): a rule that draws SVG as a SIZE x SIZE PNG at OUTPUT.
function(svg_to_png svg size output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --format png
                             --output ${output} ${svg}
                     DEPENDS ${svg}
                     VERBATIM)
endfunction()
