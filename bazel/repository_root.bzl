"""Compiler options that name test_t's own folders."""

# "" when test_t is the main workspace, "external/test_t" (or the module's
# canonical folder) when another workspace depends on it.
_ROOT = Label("//:BUILD.bazel").workspace_root

def _in_repository(path):
    return _ROOT + "/" + path if _ROOT else path

def library_copts(private_include_dirs):
    """The options of the library's own sources.

    Each of private_include_dirs (relative to the repository's root) is
    searched for headers by the library's sources and by no consumer. The
    file names in reports are relative to the repository's root, as in the
    CMake build, wherever Bazel keeps the repository.
    """
    copts = ["-I" + _in_repository(folder) for folder in private_include_dirs]
    if _ROOT:
        copts.append("-ffile-prefix-map=" + _ROOT + "/=")
    return copts
