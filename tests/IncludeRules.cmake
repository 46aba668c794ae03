# The layout's include rules, checked over the source tree: dependencies run one way (ui/ above
# monitor/ above gateway/ above model/ above model/xml/ and model/workbook/ above platform/; runtime/
# beside monitor/), and no folder but ui/ includes a wxWidgets header outside the base library.
#
#   cmake -DVELMORA_SOURCE_DIR=<tree> -P IncludeRules.cmake
#       checks the tree; fails listing every include that breaks a rule.
#   cmake -DVELMORA_FAULT_TREE=<scratch folder> -P IncludeRules.cmake
#       checks the check: writes a tree with one bad include per rule (and good ones beside them)
#       into the folder and fails unless exactly the bad ones are reported.
cmake_minimum_required(VERSION 3.25)

# The project folders a file of each folder may include from (a folder includes its own and those
# below it). The most specific folder of a file decides; ui/ may include everything.
set(velmora_rule_folders model/xml model/workbook platform model gateway monitor runtime)
set(velmora_allowed_platform platform/)
set(velmora_allowed_model/xml model/xml/ platform/)
set(velmora_allowed_model/workbook model/workbook/ platform/)
set(velmora_allowed_model model/ platform/)
set(velmora_allowed_gateway gateway/ model/ platform/)
set(velmora_allowed_monitor monitor/ gateway/ model/ platform/)
set(velmora_allowed_runtime runtime/ gateway/ model/ platform/)
# The first folder of an include that names a project header.
set(velmora_project_roots gateway model monitor platform runtime ui)

# The headers of wxWidgets' base library (strings, files, streams, configuration, time, threads,
# processes, translations); every other wx/ header belongs to the GUI libraries.
set(velmora_wx_base_headers
  afterstd.h any.h anystr.h apptrait.h archive.h arrstr.h atomic.h base64.h beforestd.h buffer.h
  build.h chartype.h checkeddelete.h chkconf.h clntdata.h cmdargs.h cmdline.h compiler.h
  confbase.h config.h convauto.h cpp.h crt.h datetime.h datstrm.h debug.h defs.h dir.h
  dlimpexp.h dynarray.h dynlib.h dynload.h encconv.h event.h eventfilter.h evtloop.h except.h
  features.h ffile.h file.h fileconf.h filefn.h filename.h filesys.h fontenc.h fs_arc.h
  fs_filter.h fs_mem.h fs_zip.h hash.h hashmap.h hashset.h iconloc.h init.h intl.h iosfwrap.h
  ioswrap.h language.h link.h list.h localedefs.h log.h longlong.h math.h memconf.h memory.h
  memtext.h meta/convertible.h meta/if.h meta/implicitconversion.h meta/int2type.h meta/movable.h
  meta/pod.h mimetype.h module.h msgout.h msgqueue.h mstream.h object.h platform.h platinfo.h
  power.h process.h ptr_scpd.h ptr_shrd.h recguard.h regex.h rtti.h scopedarray.h scopedptr.h
  scopeguard.h secretstore.h setup.h sharedptr.h snglinst.h sstream.h stack.h stackwalk.h
  stdpaths.h stdstream.h stopwatch.h strconv.h stream.h string.h stringimpl.h stringops.h
  strvararg.h sysopt.h tarstrm.h textbuf.h textfile.h thread.h time.h timer.h tls.h tokenzr.h
  tracker.h translation.h txtstrm.h typeinfo.h uilocale.h unichar.h uri.h ustring.h utils.h
  variant.h vector.h version.h versioninfo.h volume.h weakref.h wfstream.h wxchar.h wxcrt.h
  wxcrtbase.h wxcrtvararg.h xlocale.h zipstrm.h zstream.h)

# The folder whose rule applies to the file (relative path), or empty when none does.
function(velmora_rule_folder file out)
  set(found "")
  foreach(folder ${velmora_rule_folders})
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${file}" 0 ${length} head)
    if(head STREQUAL "${folder}/")
      set(found ${folder})
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Appends to the list named by out one line per include of the tree that breaks a rule:
# "<file>: <include> (<rule>)".
function(velmora_check_includes root out)
  set(faults)
  set(patterns)
  foreach(folder ${velmora_project_roots})
    list(APPEND patterns ${folder}/*.h ${folder}/*.cpp ${folder}/*.inc)
  endforeach()
  set(files)
  foreach(pattern ${patterns})
    file(GLOB_RECURSE found RELATIVE ${root} LIST_DIRECTORIES false ${root}/${pattern})
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  foreach(file ${files})
    velmora_rule_folder(${file} folder)
    if(NOT folder)
      continue()  # ui/: everything
    endif()
    file(STRINGS ${root}/${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(included ${CMAKE_MATCH_1})
        string(REGEX MATCH "^[^/]+" first "${included}")
        if(NOT included MATCHES "/" OR NOT first IN_LIST velmora_project_roots)
          continue()  # a header beside the file, or a generated or library header
        endif()
        set(allowed FALSE)
        foreach(prefix ${velmora_allowed_${folder}})
          string(LENGTH "${prefix}" length)
          string(SUBSTRING "${included}" 0 ${length} head)
          if(head STREQUAL prefix)
            set(allowed TRUE)
          endif()
        endforeach()
        if(NOT allowed)
          list(JOIN velmora_allowed_${folder} ", " prefixes)
          list(APPEND faults "${file}: ${included} (${folder}/ includes from ${prefixes} only)")
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<wx/([^>]+)>")
        if(NOT CMAKE_MATCH_1 IN_LIST velmora_wx_base_headers)
          list(APPEND faults "${file}: <wx/${CMAKE_MATCH_1}> (only ui/ includes wxWidgets GUI headers)")
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

if(DEFINED VELMORA_SOURCE_DIR)
  velmora_check_includes(${VELMORA_SOURCE_DIR} faults)
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes that break the layout's rules:\n  ${text}")
  endif()
  message(STATUS "Every include follows the layout's rules.")
elseif(DEFINED VELMORA_FAULT_TREE)
  # Each file: its path, then its include lines, parted by "|"; a file named Bad* holds exactly
  # one fault.
  set(tree
    "platform/Bad.cpp|#include \"model/Doc.h\""
    "model/xml/Bad.cpp|#include \"model/Doc.h\""
    "model/xml/BadSibling.h|#include \"model/workbook/Workbook.h\""
    "model/workbook/Bad.cpp|#include \"model/TagItem.h\""
    "model/BadGateway.cpp|#include \"gateway/GatewayClient.h\""
    "model/BadMonitor.h|  #  include \"monitor/Jobs.h\""
    "model/BadWidget.cpp|#include <wx/frame.h>"
    "gateway/Bad.cpp|#include \"monitor/WriteQueue.h\""
    "monitor/Bad.cpp|#include \"ui/GuiPost.h\""
    "runtime/Bad.cpp|#include \"monitor/Jobs.h\""
    "platform/BadWidget.h|#include <wx/listctrl.h>"
    "platform/Good.cpp|#include \"platform/Good.h\"|#include <wx/fileconf.h>|#include <unicode/ucnv.h>"
    "model/xml/Good.cpp|#include \"model/xml/Good.h\"|#include \"platform/TextUtil.h\""
    "model/Good.cpp|#include \"model/xml/XmlDoc.h\"|#include \"model/workbook/Workbook.h\"|#include <wx/string.h>"
    "gateway/Good.cpp|#include \"soapH.h\"|#include \"model/Doc.h\"|#include \"platform/Profile.h\""
    "monitor/Good.cpp|#include \"gateway/GatewayClient.h\"|#include \"monitor/Jobs.h\""
    "ui/Good.cpp|#include \"monitor/Jobs.h\"|#include <wx/frame.h>")
  file(REMOVE_RECURSE ${VELMORA_FAULT_TREE})
  set(expected)
  foreach(entry ${tree})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(SUBLIST parts 1 -1 includes)
    list(JOIN includes "\n" text)
    file(WRITE ${VELMORA_FAULT_TREE}/${path} "// a file of the check's own test\n${text}\nint x;\n")
    get_filename_component(name ${path} NAME)
    if(name MATCHES "^Bad")
      list(APPEND expected ${path})
    endif()
  endforeach()
  velmora_check_includes(${VELMORA_FAULT_TREE} faults)
  set(reported)
  foreach(fault ${faults})
    string(REGEX MATCH "^[^:]+" path "${fault}")
    list(APPEND reported ${path})
  endforeach()
  list(SORT expected)
  if(NOT reported STREQUAL expected)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The include check reported\n  ${text}\nbut the faults are in: ${expected}")
  endif()
  list(LENGTH expected count)
  message(STATUS "The include check reports each of the ${count} faults and nothing else.")
else()
  message(FATAL_ERROR "Give VELMORA_SOURCE_DIR (the tree to check) or VELMORA_FAULT_TREE.")
endif()
