"""The one table bench/run prints: each figure next to its target."""


class Table:
    HEADER = ("Measure", "Measured", "Target", "Result")

    def __init__(self):
        self.rows = []

    def section(self, title):
        self.rows.append(title)

    def add(self, measure, measured, target=None, met=None):
        """A row; `met` is True or False against `target`, None where the
        figure has no target and is only reported."""
        result = "report" if met is None else ("met" if met else "MISSED")
        self.rows.append((measure, measured, target or "-", result))

    def failed(self, measure, reason):
        self.rows.append((measure, f"failed: {reason}", "-", "MISSED"))

    def render(self):
        cells = [self.HEADER] + [row for row in self.rows if isinstance(row, tuple)]
        widths = [max(len(row[column]) for row in cells) for column in range(4)]
        rule = "+".join("-" * (width + 2) for width in widths)
        line = lambda row: " | ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip()
        lines = [line(self.HEADER), rule]
        for row in self.rows:
            lines.append(line(row) if isinstance(row, tuple) else f"-- {row} --")
        return "\n".join(lines)


def mib(size):
    return f"{size / (1 << 20):.0f} MiB" if size >= 10 << 20 else f"{size / (1 << 20):.1f} MiB"


def duration(seconds):
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 0.01:
        return f"{seconds * 1e3:.0f} ms"
    return f"{seconds * 1e3:.2f} ms"


def throughput(bytes_per_second):
    return f"{bytes_per_second / (1 << 20):,.0f} MiB/s"
