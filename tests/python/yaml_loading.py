"""A YAML reader and the round trip the YAML tests compare it across."""
import yaml

# The library's reader written in C where it was built with it: the same
# reading, faster.
LOADER = getattr(yaml, "CSafeLoader", yaml.SafeLoader)


def loaded(text):
    return list(yaml.load_all(text, Loader=LOADER))


def restored(text):
    # Imported here, not above: a benchmark that measures another build puts
    # it first on the path before it imports the shapes that read this file.
    import zantibrel

    return zantibrel.decompress(zantibrel.compress(text))
