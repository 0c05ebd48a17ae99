    /* Pelmora.exe's cold code, linked as one block ahead of the rest of
       .text. A start and a day of cycles run none of it, so under Wine its
       pages stay out of memory.
       The C++ library's locale facets and streams: std::filesystem links
       them in, and the program formats and converts with its own code. */
    *libstdc++.a:locale-inst.o(.text .text$*)
    *libstdc++.a:wlocale-inst.o(.text .text$*)
    *libstdc++.a:cxx11-locale-inst.o(.text .text$*)
    *libstdc++.a:cxx11-wlocale-inst.o(.text .text$*)
    *libstdc++.a:cow-shim_facets.o(.text .text$*)
    *libstdc++.a:cxx11-shim_facets.o(.text .text$*)
    *libstdc++.a:monetary_members*.o(.text .text$*)
    *libstdc++.a:numeric_members*.o(.text .text$*)
    *libstdc++.a:time_members.o(.text .text$*)
    *libstdc++.a:messages_members*.o(.text .text$*)
    *libstdc++.a:collate_members*.o(.text .text$*)
    *libstdc++.a:*stream-inst.o(.text .text$*)
    *libstdc++.a:streambuf-inst.o(.text .text$*)
    *libstdc++.a:ios-inst.o(.text .text$*)
    *libstdc++.a:cow-string-inst.o(.text .text$*)
    *libstdc++.a:cow-wstring-inst.o(.text .text$*)
    *(.text$_ZNKSt*money_get* .text$_ZNSt*money_get* .text$_ZNKSt*money_put* .text$_ZNSt*money_put*)
    *(.text$_ZNKSt*moneypunct* .text$_ZNSt*moneypunct*)
    *(.text$_ZNKSt*time_get* .text$_ZNSt*time_get* .text$_ZNKSt*time_put* .text$_ZNSt*time_put*)
    *(.text$_ZNKSt*timepunct* .text$_ZNSt*timepunct*)
    *(.text$_ZNKSt*num_get* .text$_ZNSt*num_get* .text$_ZNKSt*num_put* .text$_ZNSt*num_put*)
    *(.text$_ZNKSt*numpunct* .text$_ZNSt*numpunct*)
    *(.text$_ZNKSt*messages* .text$_ZNSt*messages* .text$_ZNKSt*collate* .text$_ZNSt*collate*)
    *(.text$_ZNKSt*stream* .text$_ZNSt*stream* .text$_ZNKSt*filebuf* .text$_ZNSt*filebuf*)
    *(.text$_ZNSt8ios_base* .text$_ZNKSt8ios_base* .text$_ZNSt9basic_ios* .text$_ZNKSt9basic_ios*)
    *(.text$_ZNSo* .text$_ZNKSo* .text$_ZNSi* .text$_ZNKSi* .text$_ZNSd*)
    *(.text$_ZNSs* .text$_ZNKSs* .text$_ZNSbIw* .text$_ZNKSbIw*)
    /* The demangler of the terminate handler's message. */
    *libstdc++.a:cp-demangle.o(.text .text$*)
    /* The windows a user opens now and then: the Settings and host entry
       dialogs, the help viewer and its file, the status window and the About
       box (not the help desk: it sees every key). Only their own functions:
       an inline one they share may be the copy the rest runs. */
    *libpelmora_win32_config.a:*(.text)
    *libpelmora_win32_help.a:help_viewer.cpp.obj(.text)
    *libpelmora_core_help.a:help_file.cpp.obj(.text)
    *libpelmora_core_help.a:help_navigator.cpp.obj(.text)
    *libpelmora_win32_status.a:*(.text)
    *libpelmora_win32_app.a:about_box.cpp.obj(.text)
    *libpelmora_win32_app.a:about_command.cpp.obj(.text)
    *libpelmora_win32_app.a:maker_logo.cpp.obj(.text)
    *libpelmora_core_app.a:about_box_content.cpp.obj(.text)
