"""The form decompress gives a text back in."""


def restored_form(text):
    """The code restore rewrites every line of every decompress: each line ends
    with one line feed and a carriage return before a line feed is gone. The
    empty text stays empty."""
    text = text.replace("\r\n", "\n")
    return text if not text or text.endswith("\n") else text + "\n"
