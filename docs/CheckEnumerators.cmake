# Doxygen warns about every undocumented declaration but an enumerator. This
# script, run after Doxygen by the docs target, finds the enumerators without
# a comment in Doxygen's XML output and fails for them.
#
#   cmake -DXML_DIR=<build>/docs/xml -P CheckEnumerators.cmake

file(GLOB xml_files "${XML_DIR}/*.xml")
set(undocumented 0)
foreach(xml_file IN LISTS xml_files)
  file(READ "${xml_file}" xml)
  # A public enumerator whose brief and detailed descriptions are both
  # empty (the XML lists the enumerators of private enums too, as private).
  string(REGEX MATCHALL
    "<enumvalue [^>]*prot=\"public\"[^>]*>[^<]*<name>[^<]*</name>[^<]*(<initializer>[^<]*</initializer>[^<]*)?<briefdescription>[^<]*</briefdescription>[^<]*<detaileddescription>[^<]*</detaileddescription>[^<]*</enumvalue>"
    bare "${xml}")
  if(NOT bare)
    continue()
  endif()
  string(REGEX MATCH "<compoundname>([^<]*)</compoundname>" _ "${xml}")
  set(where "${CMAKE_MATCH_1}")
  foreach(item IN LISTS bare)
    string(REGEX MATCH "<name>([^<]*)</name>" _ "${item}")
    message(NOTICE "${where}: error: Enumerator ${CMAKE_MATCH_1} is not documented.")
    math(EXPR undocumented "${undocumented} + 1")
  endforeach()
endforeach()
if(undocumented GREATER 0)
  message(FATAL_ERROR "${undocumented} undocumented enumerator(s)")
endif()
