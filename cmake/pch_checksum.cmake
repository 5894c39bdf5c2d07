# Writes <PCH>.sum: what the precompiled header was made of, without the paths of the build.
#   cmake -DPCH=<file.pch> -DCOMPILER=<c++> -P pch_checksum.cmake
# ccache (sloppiness pch_external_checksum) keys the objects that use the header on this instead
# of the header's own bytes. The compiler and the flags are keyed by each object anyway, the
# headers it reaches through the precompiled one by their contents.
get_filename_component(dir ${PCH} DIRECTORY)
file(SHA256 ${dir}/cmake_pch.hxx header)
execute_process(COMMAND ${COMPILER} --version OUTPUT_VARIABLE version)
string(SHA256 sum "${header}\n${version}")
file(WRITE ${PCH}.sum "${sum}\n")
