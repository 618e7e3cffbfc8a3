# Batched compilation: each target's sources are compiled a few at a time as one translation
# unit. Most of the time of a clean build goes to parsing the same headers (the framework, the
# document model, the test framework) and instantiating the same templates once per source
# file; a batch does it once for all its files, which is what makes a clean build fit a small
# machine.
#
# A source file that defines a file-local name (a static function, or a type or constant in an
# anonymous namespace) that another file of its target also defines cannot share a batch with
# it. Such a file either takes a name of its own (preferred for new code) or stands in the list
# below, which compiles it on its own.
option(VISTELLE_UNITY "Compile the sources of each target in batches" ON)
set(VISTELLE_UNITY_BATCH 8 CACHE STRING "Sources per batch when VISTELLE_UNITY is on")

if(VISTELLE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VISTELLE_UNITY_BATCH})
  # A batch includes its source files, so the compiler takes each for a header and would warn
  # that a test class deriving from a fixture in an anonymous namespace is declared in one.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

# Source files, relative to the project root, compiled on their own.
set(VISTELLE_UNITY_ALONE
  animation/pageviewactors.cpp
  app/mainframe.cpp
  app/runtimeexport.cpp
  app/showapp.cpp
  app/vistellestatusbar.cpp
  bars/customize/keypage.cpp
  bars/rollups/wrollup.cpp
  bars/rollups/wrollupmanager.cpp
  bars/statusbar/statusbar.cpp
  colourui/colorctrllist.cpp
  colourui/colorctrlproc.cpp
  colourui/colordialogmenus.cpp
  colourui/colordialogoptions.cpp
  colourui/paintarea.cpp
  controls/allcolorgrid.cpp
  controls/celbar.cpp
  dialogs/bulletdialog.cpp
  dialogs/datetimedlg.cpp
  dialogs/pagesetupeditor.cpp
  dialogs/pageviewgoto.cpp
  dialogs/pghdfter.cpp
  dialogs/texttransitionpage.cpp
  document/anim/animtextlayout.cpp
  document/anim/celsequence.cpp
  document/drawobjectframe.cpp
  document/placeholdertextbody.cpp
  document/slideframe.cpp
  fills/patterndialog.cpp
  fills/texturedialog.cpp
  fills/texturesave.cpp
  fills/vecpat.cpp
  filters/fltservices.cpp
  filters/ui/importcropdialog.cpp
  filters/ui/importresampledialog.cpp
  filters/ui/rasterizedialog.cpp
  fonts/atmdraw.cpp
  fonts/descriptions.cpp
  fonts/fontembeddraw.cpp
  fonts/fontmaprun.cpp
  fonts/recorderwrite.cpp
  gdiutils/gdubands.cpp
  gdiutils/gduclipengine.cpp
  gdiutils/gdufountain.cpp
  gdiutils/gduoutline.cpp
  gdiutils/gdusubtract.cpp
  gdiutils/gdutext.cpp
  imaging/imgoperation.cpp
  objects/dibpalette.cpp
  objects/textobjectdraw.cpp
  objects/textobjectrange.cpp
  platform/gdi/fontengine.cpp
  platform/gdi/metafileplay.cpp
  platform/gdi/metafileplayemf.cpp
  platform/ole/cfbflush.cpp
  platform/window/listbox_dir.cpp
  platform/window/listview.cpp
  platform/window/trackbar.cpp
  platform/window/treeview.cpp
  platform/window/updown.cpp
  players/emfplyr/emfparse.cpp
  players/imgblock.cpp
  players/rtfplyr/rtfparse.cpp
  players/wmfplyr/wmftext.cpp
  players/zmf/zmfdefinitionwriter.cpp
  players/zmf/zmfheader.cpp
  players/zmf/zmfpixelmap.cpp
  players/zmf/zmfplayer.cpp
  players/zmf/zmfrecorder.cpp
  players/zmf/zmfrecordreader.cpp
  players/zmfglue/udx2zmf.cpp
  players/zmfglue/zmfgen.cpp
  players/zmfplyr/zmf2udi.cpp
  players/zmfplyr/zmfoutcb.cpp
  printman/printengine.cpp
  printman/printstyle.cpp
  printman/router.cpp
  printman/ui/dlgsupport.cpp
  printman/ui/jobinfo.cpp
  printman/ui/layouteditor.cpp
  printman/ui/layoutpage.cpp
  printman/ui/previewctrl.cpp
  printman/ui/printdlg.cpp
  printman/ui/printoptions.cpp
  printman/ui/pspref.cpp
  printman/ui/sepdlg.cpp
  printman/ui/styledlg.cpp
  printman/ui/tiledlg.cpp
  psengine/psarrow.cpp
  psengine/psatmfont.cpp
  psengine/psdsc.cpp
  psengine/psimage.cpp
  psengine/psmarks.cpp
  tests/animation/actorgroupdlg_test.cpp
  tests/animation/animtextactor_test.cpp
  tests/app/childwindows_test.cpp
  tests/app/customizesheet_test.cpp
  tests/app/fontboxes_test.cpp
  tests/app/mainframe_test.cpp
  tests/app/pagesetupcommands_test.cpp
  tests/app/recentcolorpicker_test.cpp
  tests/app/roundtrip_test.cpp
  tests/app/slidepicture_test.cpp
  tests/app/wizardcommands_test.cpp
  tests/bars/menuconfig_test.cpp
  tests/bars/toolpage_test.cpp
  tests/colour/colortext_test.cpp
  tests/colour/proflib_test.cpp
  tests/colourui/mrupicker_test.cpp
  tests/controls/celbar_test.cpp
  tests/controls/circle_test.cpp
  tests/controls/nbxsettingsdialog_test.cpp
  tests/controls/popupgridpicker_test.cpp
  tests/controls/scrollslider_test.cpp
  tests/controls/selimage_test.cpp
  tests/controls/sheettabs_test.cpp
  tests/dialogs/objectsheetpages_app_test.cpp
  tests/dialogs/orvexwizard_test.cpp
  tests/dialogs/sharedbases_test.cpp
  tests/document/ownerlink_test.cpp
  tests/document/pageframe_test.cpp
  tests/document/pagetemplatebuilder_test.cpp
  tests/document/thumbnailframe_test.cpp
  tests/fills/filtapi_test.cpp
  tests/fills/fountainpresets_test.cpp
  tests/fills/fountainpreviewdraw_test.cpp
  tests/fills/vecpat_test.cpp
  tests/filters/fltbmp_test.cpp
  tests/filters/fltgif_test.cpp
  tests/filters/fltservices_test.cpp
  tests/filters/flttiff_test.cpp
  tests/fonts/descriptions_test.cpp
  tests/fonts/glyphcache_test.cpp
  tests/fonts/glyphs_test.cpp
  tests/fonts/metrics_test.cpp
  tests/fonts/openfonts_test.cpp
  tests/fonts/playercache_test.cpp
  tests/fonts/playerfilters_test.cpp
  tests/fonts/playeroutline_test.cpp
  tests/fonts/recorderoutline_test.cpp
  tests/fonts/ttpcl_test.cpp
  tests/foundation/crvoffset_test.cpp
  tests/foundation/crvpolyset_test.cpp
  tests/gdiutils/gdubands_test.cpp
  tests/gdiutils/gduoutline_test.cpp
  tests/gdiutils/gdutiles_test.cpp
  tests/graphics/crvnodes_test.cpp
  tests/graphics/geometry_test.cpp
  tests/graphics/graphicexchange_test.cpp
  tests/graphics/graphicgroup_test.cpp
  tests/graphics/graphicimage_test.cpp
  tests/graphics/graphicobject_test.cpp
  tests/graphics/graphicshape_test.cpp
  tests/imaging/imgdisplay_test.cpp
  tests/imaging/imgdrawpath_test.cpp
  tests/imaging/imgprogress_test.cpp
  tests/imaging/imgrowwalk_test.cpp
  tests/imaging/imgscaledwalk_test.cpp
  tests/imaging/imgtransform_test.cpp
  tests/objects/bitmapobject_test.cpp
  tests/objects/dibpalette_test.cpp
  tests/objects/metafileobject_test.cpp
  tests/objects/minidrawobject_test.cpp
  tests/objects/minitextobject_test.cpp
  tests/objects/pagecontent_test.cpp
  tests/objects/placeholdertextbody_test.cpp
  tests/objects/textinheritance_test.cpp
  tests/platform/framework/recentfilelist_test.cpp
  tests/platform/gdi/metafile_test.cpp
  tests/platform/gdi/text_test.cpp
  tests/platform/ole/corrupt_test.cpp
  tests/platform/ole/interop_test.cpp
  tests/platform/window/control_dialog_test.cpp
  tests/platform/window/listview_test.cpp
  tests/platform/window/treeview_test.cpp
  tests/players/zmf/zmfattributes_test.cpp
  tests/printman/ogemarks_test.cpp
  tests/printman/printstyle_test.cpp
  tests/printman/psoutput_test.cpp
  tests/printman/router_test.cpp
  tests/printman/ui/layouteditor_test.cpp
  tests/printman/ui/printerinfo_test.cpp
  tests/printman/ui/printoptions_test.cpp
  tests/psengine/psarrow_test.cpp
  tests/text/textenvironment_test.cpp
  tests/text/textstory_test.cpp
  tests/text/textstorybatch_test.cpp
  tests/text/textstorypath_test.cpp
  tests/textui/parasheet_test.cpp
  tests/textui/textpage_test.cpp
  tests/udx/imageprogress_test.cpp
  tests/udx/paintimage_test.cpp
  tests/udx/printersink_test.cpp
  tests/udx/udxfountain_test.cpp
  tests/udx/udxmemorysink_test.cpp
  tests/udx/wireframesink_test.cpp
  tests/views/animview_test.cpp
  tests/views/layoutviewswitch_test.cpp
  tests/views/masterformatapp_test.cpp
  tests/views/outlineapp_test.cpp
  tests/views/outlinedrop_test.cpp
  text/textparacorrect.cpp
  text/textsplit.cpp
  text/textstoryquery.cpp
  textui/fonttab.cpp
  textui/paraeffects.cpp
  textui/paraindents.cpp
  textui/paraspacing.cpp
  textui/paratabs.cpp
  textui/proofing/proofengine.cpp
  textui/proofing/proofrdr.cpp
  textui/proofing/proofsettings.cpp
  textui/proofing/thesaurus.cpp
  textui/textpage.cpp
  tools/drawingscaledlg.cpp
  tools/textrulerlink.cpp
  tools/texttoolcommands.cpp
  udx/prnglue/previewsink.cpp
  udx/udxclipfilter.cpp
  udx/udxemulation.cpp
  udx/udxfisheye.cpp
  udx/udxutils/udxfountain.cpp
  views/outlineprint.cpp
  views/outlinetextstory.cpp
)

# vistelle_unity_apply(): marks the files above in every folder of the build, since a source
# file's properties belong to the folder whose target compiles it.
function(vistelle_unity_apply)
  if(NOT VISTELLE_UNITY)
    return()
  endif()
  set(folders ${PROJECT_SOURCE_DIR})
  set(all)
  while(folders)
    list(POP_FRONT folders folder)
    list(APPEND all ${folder})
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
  endwhile()
  set(files)
  foreach(file IN LISTS VISTELLE_UNITY_ALONE)
    list(APPEND files ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  if(files)
    set_source_files_properties(${files} DIRECTORY ${all}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
